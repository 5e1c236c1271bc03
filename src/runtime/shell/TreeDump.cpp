/*
 * Turns the display tree into one JSON document by a depth-first walk. dumpTree writes the tick
 * and the stage size, has dumpNode describe the stage and, through recursion, its descendants, and
 * runs the runtime's extension last. The ordered JSON type keeps keys in insertion order, so the
 * order of the assignments is the order in the output.
 */
#include "runtime/shell/TreeDump.h"

#include <cmath>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace rt {

namespace {

/// The current runtime's one extension (a service of the runtime).
struct TreeDumpExtensionSlot {
  TreeDumpExtension extension;
};
TreeDumpExtension& extension(Runtime& runtime) { return runtime.service<TreeDumpExtensionSlot>().extension; }

// For example 0.12345 becomes 123.45, then 123, then 0.123. -0.0004 rounds to -0.0, which equals 0
// and so returns plain 0.0.
double rounded(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0.0" in dumps
}

}  // namespace

// Stores into the current runtime, whereas dumpTree looks in the runtime of the stage it dumps.
void setTreeDumpExtension(TreeDumpExtension e) { extension(Runtime::current()) = std::move(e); }

nlohmann::ordered_json dumpNode(const DisplayObject& o) {
  nlohmann::ordered_json n;
  n["class"] = o.className();
  n["name"] = o.name();
  const auto* clip = dynamic_cast<const MovieClip*>(&o);
  if (clip) {
    n["frame"] = clip->currentFrame();
    std::string label = clip->currentLabel();
    // A default-constructed JSON value is null, which is how an empty label is written.
    n["label"] = label.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(label);
  } else {
    n["frame"] = nullptr;
    n["label"] = nullptr;
  }
  n["visible"] = o.visible();
  n["alpha"] = rounded(o.alpha());
  Rect b = o.getBounds(nullptr);
  if (b.isEmpty()) b = Rect{};
  n["bounds"] = {rounded(b.x), rounded(b.y), rounded(b.width), rounded(b.height)};
  const auto* field = dynamic_cast<const TextField*>(&o);
  if (field) n["text"] = field->text();
  // Starts as an explicit object so that a node without fields gives {} and not null; the array of
  // children below does the same for [].
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [k, v] : o.dumpFields())
    if (!(field && k == "text")) fields[k] = v;
  n["fields"] = std::move(fields);
  nlohmann::ordered_json kids = nlohmann::ordered_json::array();
  // The check is what makes the unchecked static_cast valid.
  if (o.isContainer())
    for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) kids.push_back(dumpNode(*c));
  n["children"] = std::move(kids);
  return n;
}

nlohmann::ordered_json dumpTree(const Stage& stage) {
  nlohmann::ordered_json doc;
  doc["tick"] = stage.tickCount();
  // Nested pairs that start with a string become an object, while the four plain numbers of
  // "bounds" become an array.
  doc["stage"] = {{"width", stage.stageWidth()}, {"height", stage.stageHeight()}};
  doc["tree"] = dumpNode(stage);
  if (const auto& e = extension(stage.runtime())) {
    // A failing extension costs its keys, never the dump.
    try {
      // Works on doc in place, so keys set before an exception stay in the dump.
      e(doc, stage);
    } catch (const std::exception& ex) {
      trace("dump-tree: extension failed:", ex.what());
    }
  }
  return doc;
}

}  // namespace rt
