#pragma once
// The display tree as JSON, for tests and the --dump-tree option. The shape is fixed;
// later additions only add keys:
//
//   {"tick": N,                                  ticks run so far (Stage::tickCount)
//    "stage": {"width": 720, "height": 480},     the stage's logical size
//    "tree": NODE}                               the stage itself is the top node
//
//   NODE = {"class":    "MovieClip",             DisplayObject::className()
//           "name":     "_button",               instance name, "" when none
//           "frame":    3,                       MovieClip: currentFrame; null for the rest
//           "label":    "intro",                 MovieClip: currentLabel, null when it has
//                                                none; null for the rest
//           "visible":  true,
//           "alpha":    1.0,
//           "bounds":   [x, y, w, h],            getBounds(nullptr): stage space, strokes
//                                                included; [0, 0, 0, 0] when empty
//           "text":     "Hello",                 only on text fields: the plain text
//           "fields":   {"_type": "comb"},       DisplayObject::dumpFields() (without "text"
//                                                on text fields); {} when none
//           "children": [NODE, ...]}             bottom to top; [] for non-containers
//
// Numbers of bounds and alpha are rounded to 1/1000 so dumps compare stably.
//
// A program may add top-level keys of its own (its model state) through one extension,
// which runs after "tree" is filled in; the runtime itself knows nothing of them.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace rt {

class DisplayObject;
class Stage;

/// Adds keys to a dump document after the tree: gets the document and the stage dumped.
using TreeDumpExtension = std::function<void(nlohmann::ordered_json& doc, const Stage& stage)>;
/// Replaces the one extension of every later dump in the current runtime (an empty function
/// removes it).
void setTreeDumpExtension(TreeDumpExtension extension);

/// One node and its subtree, in the shape above.
nlohmann::ordered_json dumpNode(const DisplayObject& o);
/// The whole document for `stage`, in the shape above.
nlohmann::ordered_json dumpTree(const Stage& stage);

}  // namespace rt
