/*
 * Reads SVG documents into timelines and puts them into the symbol library. A FileReader parses
 * one document, collects its gradients, and builds a TimelineDef for each symbol, noting its uses
 * of other symbols without looking them up. commit() then checks the whole batch for duplicate
 * ids, unknown targets, cycles and size, and registers it only after all checks have passed.
 * Placements carry factories, so display objects are made later, when a frame needs them. The
 * registry, kept per runtime, lets a later load be checked against earlier ones.
 */
#include "runtime/assets/SvgLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <numbers>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "runtime/assets/PathData.h"
#include "runtime/assets/SvgGradients.h"
#include "runtime/assets/SvgScanner.h"
#include "runtime/assets/SvgStyle.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace rt {

namespace {

// Artwork deeper than this is a mistake (or hostile); it would only exhaust the stack.
constexpr int MAX_NESTING = 48;
// Half an hour of animation at 30 frames a second; frame numbers beyond it are typos.
constexpr int MAX_FRAME = 54000;
// Nested <use> multiply: ten symbols each holding another ten times make 10^10 objects. Far
// beyond any screen of the game, so such artwork is refused instead of freezing the program.
constexpr double MAX_OBJECTS = 100000;

using Attrs = std::map<std::string, std::string, std::less<>>;

/// A <use> reference, kept until the whole library is read and it can be checked.
struct Ref {
  // startAt is the text of data-start: digits for a frame, otherwise a label, empty when not
  // given. The symbol, element and line serve the error messages of commit(), which no longer has
  // the XML.
  std::string target, file, symbol, element, startAt;
  int line = 0;
};

// One symbol as read, before commit() has accepted it. It holds no XML nodes, so it can outlive
// the reader that made it.
struct LoadedSymbol {
  std::string id, file;
  int line = 0;
  std::shared_ptr<TimelineDef> def;
  std::vector<Ref> refs;
  double objects = 0;                             // display objects of its own, nested clips included, on all frames
  std::map<std::string, std::string> attributes;  // of the symbol's own element
};

/// What earlier loads registered: lets a later load find duplicate ids and cycles through
/// symbols of other files. An entry counts only while the library still holds its timeline.
struct Registered {
  std::string file;
  std::shared_ptr<const TimelineDef> def;
  // The ids this symbol uses directly, one entry for each use; commit() follows them when it looks
  // for cycles through earlier loads.
  std::vector<std::string> targets;
  double cost = 1;  // display objects of one instance, at most
};
/// The registrations of the current runtime's library (a service of the runtime).
struct LoaderRegistry {
  std::map<std::string, Registered> entries;
};
std::map<std::string, Registered>& registry() { return Runtime::current().service<LoaderRegistry>().entries; }
// The timeline pointer is the proof of identity: if code has since registered something else under
// the id, or cleared the library, the pointers differ and the entry counts as gone. The result
// points into the registry and holds until that entry is erased.
const Registered* liveRegistration(const std::string& id) {
  auto it = registry().find(id);
  if (it == registry().end() || symbols().timeline(id) != it->second.def) return nullptr;
  return &it->second;
}

bool isIgnorable(const pugi::xml_node& n) {
  std::string_view name = n.name();
  // Editor bookkeeping and descriptions carry nothing to draw; gradients are read beforehand.
  return name == "title" || name == "desc" || name == "metadata" || name == "defs" || name == "linearGradient" ||
         name == "radialGradient" || name.find(':') != std::string_view::npos;
}

bool isShapeElement(std::string_view name) {
  return name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
         name == "polyline" || name == "polygon";
}

// Returns the reference as written, "#" included; useItem() checks the form and strips the sign.
std::string hrefOf(const pugi::xml_node& n) {
  if (auto a = n.attribute("href")) return a.value();
  return n.attribute("xlink:href").value();
}

/// Position, scale and turn of a matrix, as a display object holds them (skew is dropped).
PlacementKey keyFromMatrix(const Matrix& m, double alpha, int frame, bool tween) {
  PlacementKey k;
  k.frame = frame;
  k.x = m.tx;
  k.y = m.ty;
  // The scale is the length of the transformed x axis and the rotation below is its direction.
  // Dividing the determinant by that length keeps its sign, so a mirrored matrix gets a negative
  // scaleY: a=-1, d=1 gives scaleX 1, scaleY -1 and 180 degrees, which is the same mapping. A zero
  // x axis divides by 1 instead.
  k.scaleX = std::hypot(m.a, m.b);
  k.scaleY = m.determinant() / (k.scaleX == 0 ? 1 : k.scaleX);
  k.rotation = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
  k.alpha = std::clamp(alpha, 0.0, 1.0);
  k.tweenToNext = tween;
  return k;
}

struct TextSpec {
  TextFormat format;
  std::string text;
  double width = 100, height = 20;
  AutoSize autoSize = AutoSize::None;
  bool wrap = false, multiline = false;
  enum class Kind : uint8_t { Static, Dynamic, Input } kind = Kind::Static;
};

// Static text is made as a dynamic field that ignores the mouse and cannot be selected; only input
// text gets another field type.
std::shared_ptr<DisplayObject> makeTextField(const TextSpec& s) {
  auto tf = TextField::create();
  tf->setDefaultTextFormat(s.format);
  tf->setWordWrap(s.wrap);
  tf->setMultiline(s.multiline);
  tf->setType(s.kind == TextSpec::Kind::Input ? TextFieldType::Input : TextFieldType::Dynamic);
  tf->setBoxSize(s.width, s.height);
  tf->setAutoSize(s.autoSize);
  if (s.kind == TextSpec::Kind::Static) {
    tf->setMouseEnabled(false);
    tf->setSelectable(false);
  }
  tf->setText(s.text);
  return tf;
}

/// One child of a keyframe before it becomes a placement.
struct Item {
  // The kind tells which of the fields below is filled: shapes, href with startAt, clip or text.
  enum class Kind : uint8_t { Shapes, Use, Clip, Text } kind = Kind::Shapes;
  std::string name, href, startAt;
  // Left at identity for shapes, with alpha at 1: their paths already carry the transform and
  // their colours the opacity.
  Matrix m;
  double alpha = 1;
  std::shared_ptr<std::vector<ShapePath>> shapes;
  std::shared_ptr<const TimelineDef> clip;
  std::shared_ptr<const TextSpec> text;
  /// Children of one layer are the same instance on consecutive keyframes when this matches.
  std::string matchKey() const {
    // A use includes its target, so a name that switches to another symbol on the next keyframe
    // starts a new placement instead of carrying on the old one.
    switch (kind) {
      case Kind::Shapes:
        return "shape";
      case Kind::Use:
        return "use#" + href;
      case Kind::Clip:
        return "clip";
      case Kind::Text:
        return "text";
    }
    return "";
  }
};

struct Keyframe {
  // Frames count from 1 and both ends are included. The end is known only after the layer's
  // keyframes are sorted, so buildTimeline() fills it in.
  int start = 1, end = 1;
  // Counts for a layer's last keyframe; an earlier one ends where the next begins.
  std::optional<int> duration;
  std::string label;
  bool tween = false, stop = false;
  pugi::xml_node node;                  // the frame group (null for static content)
  std::vector<pugi::xml_node> content;  // the elements drawn on it
  Matrix m;
  SvgStyle style;
  double alpha = 1;
};

// One stacking layer of a timeline. A static track has a single keyframe that is stretched over
// all frames.
struct Track {
  bool isStatic = false;
  std::vector<Keyframe> keys;
};

class FileReader {
 public:
  FileReader(std::string_view text, std::string file) : _file(std::move(file)) {
    // The line table is built before parsing, because a parse error already needs it to name its
    // line. The text is not used again after the constructor.
    _lineStarts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') _lineStarts.push_back(i + 1);
    pugi::xml_parse_result r = _doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!r) throw AssetError(_file + ":" + std::to_string(lineOfOffset(r.offset)) + ": bad XML: " + r.description());
  }

  std::vector<LoadedSymbol> read() {
    pugi::xml_node root = _doc.document_element();
    if (std::string_view(root.name()) != "svg") fail(root, "the root element must be <svg>");
    // Shapes resolve their gradients while the timelines are built, so the gradients have to be
    // known first, wherever in the document they stand.
    readGradients();
    std::vector<pugi::xml_node> symbols;
    // A symbol is a group or symbol element with an id, directly under the root or under a defs
    // element there. Groups marked as editor layers are passed over, and so is their content.
    auto consider = [&](const pugi::xml_node& n) {
      std::string_view name = n.name();
      if ((name == "g" || name == "symbol") && n.attribute("id") && !n.attribute("inkscape:groupmode"))
        symbols.push_back(n);
    };
    for (auto c : root.children()) {
      if (std::string_view(c.name()) == "defs")
        for (auto d : c.children()) consider(d);
      else
        consider(c);
    }
    std::vector<LoadedSymbol> out;
    std::set<std::string> seen;
    for (auto& n : symbols) {
      LoadedSymbol s;
      s.id = n.attribute("id").value();
      s.file = _file;
      s.line = lineOf(n);
      _symbol = s.id;
      if (!seen.insert(s.id).second) fail(n, "symbol id '" + s.id + "' is used twice in this file");
      // Both point into the local s and are valid only until it is moved into the result. They
      // must be set before buildTimeline(), which adds uses and object counts through them at any
      // depth.
      _refs = &s.refs;
      _objects = &s.objects;
      SvgStyle style = styleOf(n, SvgStyle{});
      s.def = buildTimeline(n, style, transformOf(n), 1.0, 0);
      for (auto at : n.attributes()) s.attributes[at.name()] = at.value();
      out.push_back(std::move(s));
    }
    _symbol.clear();
    return out;
  }

 private:
  // --- messages --------------------------------------------------------------------------
  int lineOfOffset(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    auto it = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), static_cast<size_t>(offset));
    return static_cast<int>(it - _lineStarts.begin());
  }
  int lineOf(const pugi::xml_node& n) const { return lineOfOffset(n.offset_debug()); }

  static std::string describe(const pugi::xml_node& n) {
    std::string d = "<" + std::string(n.name());
    // The first of these attributes that is present identifies the element; long values are cut so
    // that a message stays on one line.
    for (const char* a : {"id", "data-name", "data-layer", "data-frame", "href", "xlink:href"}) {
      if (auto at = n.attribute(a)) {
        std::string v = at.value();
        if (v.size() > 40) v = v.substr(0, 40) + "...";
        d += " " + std::string(a) + "=\"" + v + "\"";
        break;
      }
    }
    return d + ">";
  }

  std::string where(const pugi::xml_node& n) const {
    std::string w = _file + ":" + std::to_string(lineOf(n)) + ": ";
    if (!_symbol.empty()) w += "symbol '" + _symbol + "', ";
    return w + describe(n);
  }

  // Marked as not returning, which lets the readers below end in a catch block without a return
  // value.
  [[noreturn]] void fail(const pugi::xml_node& n, const std::string& message) const {
    throw AssetError(where(n) + ": " + message);
  }

  // --- attributes ----------------------------------------------------------------------------
  static Attrs attrsOf(const pugi::xml_node& n) {
    Attrs a;
    for (auto at : n.attributes()) a[at.name()] = at.value();
    return a;
  }

  SvgStyle styleOf(const pugi::xml_node& n, const SvgStyle& parent) const {
    // The style reader knows only the text, so its error is caught here, where the element is
    // known, and thrown again with file, line and symbol. The other attribute readers do the same.
    try {
      return resolveStyle(parent, attrsOf(n));
    } catch (const SvgSyntaxError& e) {
      fail(n, e.what());
    }
  }

  Matrix transformOf(const pugi::xml_node& n) const {
    auto at = n.attribute("transform");
    if (!at) return {};
    try {
      return parseTransform(at.value());
    } catch (const SvgSyntaxError& e) {
      fail(n, std::string("transform: ") + e.what());
    }
  }

  double number(const pugi::xml_node& n, const char* attr, double fallback) const {
    auto at = n.attribute(attr);
    if (!at) return fallback;
    try {
      return parseSvgNumber(at.value());
    } catch (const SvgSyntaxError& e) {
      fail(n, std::string(attr) + ": " + e.what());
    }
  }

  int integer(const pugi::xml_node& n, const char* attr, int lo, int hi) const {
    // A missing attribute gives the lower bound. The range is checked on the double, so the cast
    // below cannot overflow; "2.5" and a NaN both fail the comparison with floor().
    double v = number(n, attr, lo);
    if (v != std::floor(v) || v < lo || v > hi)
      fail(n, std::string(attr) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
  }

  bool boolean(const pugi::xml_node& n, const char* attr) const {
    // Missing and empty mean false; anything but the two words, "1" included, is an error.
    std::string_view v = n.attribute(attr).value();
    if (v.empty() || v == "false") return false;
    if (v == "true") return true;
    fail(n, std::string(attr) + " must be true or false");
  }

  // --- gradients ----------------------------------------------------------------------------
  void readGradients() {
    // Walks the entire tree, so a gradient may stand inside a symbol as well as in defs. One
    // without an id could never be referred to and is skipped.
    struct Walker : pugi::xml_tree_walker {
      FileReader* self;
      bool for_each(pugi::xml_node& n) override {
        std::string_view name = n.name();
        if ((name == "linearGradient" || name == "radialGradient") && n.attribute("id")) {
          try {
            self->_gradients.add(n);
          } catch (const SvgSyntaxError& e) {
            self->fail(n, e.what());
          }
        }
        // Going on is signalled by true; false would end the walk at this node.
        return true;
      }
    } w;
    w.self = this;
    _doc.traverse(w);
  }

  // --- timelines ----------------------------------------------------------------------------
  static bool isFrameGroup(const pugi::xml_node& n) {
    return std::string_view(n.name()) == "g" && n.attribute("data-frame");
  }
  static bool isLayer(const pugi::xml_node& n) {
    return std::string_view(n.name()) == "g" && n.attribute("data-layer");
  }
  // Looks at direct children only, since frames and layers belong to the nearest clip around them.
  static bool hasFrames(const pugi::xml_node& n) {
    for (auto c : n.children())
      if (isFrameGroup(c) || isLayer(c)) return true;
    return false;
  }

  Keyframe readKeyframe(const pugi::xml_node& g, const Matrix& parentM, const SvgStyle& parentStyle,
                        double parentAlpha) const {
    Keyframe k;
    k.node = g;
    k.start = integer(g, "data-frame", 1, MAX_FRAME);
    if (g.attribute("data-duration")) k.duration = integer(g, "data-duration", 1, MAX_FRAME);
    k.label = g.attribute("data-label").value();
    std::string_view tween = g.attribute("data-tween").value();
    if (!tween.empty() && tween != "motion" && tween != "none") fail(g, "data-tween must be \"motion\"");
    k.tween = tween == "motion";
    std::string_view action = g.attribute("data-action").value();
    if (!action.empty() && action != "stop") fail(g, "data-action must be \"stop\"");
    k.stop = action == "stop";
    k.style = styleOf(g, parentStyle);
    // The group's own transform is applied first and the parent's after it; the result is handed
    // down to the content.
    k.m = transformOf(g).then(parentM);
    k.alpha = parentAlpha * k.style.opacity;
    // A keyframe that is not displayed still takes its frames, but without content, so the layer
    // is empty for that time and the earlier keyframe does not run on.
    if (!k.style.displayNone)
      for (auto c : g.children())
        if (c.type() == pugi::node_element) k.content.push_back(c);
    return k;
  }

  /// The timeline of a symbol or anonymous clip element; `m` maps its content to the clip's space.
  std::shared_ptr<TimelineDef> buildTimeline(const pugi::xml_node& e, const SvgStyle& style, const Matrix& m,
                                             double alpha, int depth) {
    if (depth > MAX_NESTING) fail(e, "elements are nested too deeply");
    // Children are sorted into tracks, stacked in this order. Bare frame groups share one main
    // track, placed where the first of them stands; each layer gets its own; a run of other
    // elements forms a static track. A shape, a frame group and another shape thus give three
    // tracks, with the animation between the shapes.
    std::vector<Track> tracks;
    int mainTrack = -1;
    bool lastWasStatic = false;
    for (auto c : e.children()) {
      if (c.type() != pugi::node_element || isIgnorable(c)) continue;
      if (isFrameGroup(c)) {
        if (mainTrack < 0) {
          mainTrack = static_cast<int>(tracks.size());
          tracks.emplace_back();
        }
        tracks[mainTrack].keys.push_back(readKeyframe(c, m, style, alpha));
        lastWasStatic = false;
      } else if (isLayer(c)) {
        SvgStyle ls = styleOf(c, style);
        Matrix lm = transformOf(c).then(m);
        Track t;
        for (auto f : c.children()) {
          if (f.type() != pugi::node_element || isIgnorable(f)) continue;
          if (!isFrameGroup(f)) fail(f, "a layer holds only frame groups (<g data-frame=\"N\">)");
          // A layer that is not displayed keeps its keyframes at alpha 0, so its length and labels
          // still count for the timeline.
          t.keys.push_back(readKeyframe(f, lm, ls, ls.displayNone ? 0 : alpha * ls.opacity));
        }
        tracks.push_back(std::move(t));
        lastWasStatic = false;
      } else {
        // A frame group or layer in between ends the run, and the next loose element opens a new
        // static track above it.
        if (!lastWasStatic) {
          Track t;
          t.isStatic = true;
          Keyframe k;
          k.m = m;
          k.style = style;
          k.alpha = alpha;
          t.keys.push_back(k);
          tracks.push_back(std::move(t));
        }
        tracks.back().keys.front().content.push_back(c);
        lastWasStatic = true;
      }
    }

    auto def = std::make_shared<TimelineDef>();
    int total = 1;
    for (auto& t : tracks) {
      // Static tracks have no length of their own: they take the total, so it must be complete
      // before the second loop sets their end.
      if (t.isStatic || t.keys.empty()) continue;
      // Groups may be written in any order. Once sorted, two with the same start are neighbours,
      // which is all the duplicate check compares.
      std::stable_sort(t.keys.begin(), t.keys.end(),
                       [](const Keyframe& a, const Keyframe& b) { return a.start < b.start; });
      for (size_t i = 1; i < t.keys.size(); ++i)
        if (t.keys[i].start == t.keys[i - 1].start)
          fail(t.keys[i].node, "frame " + std::to_string(t.keys[i].start) + " appears twice in one layer");
      const Keyframe& last = t.keys.back();
      // Both ends count, so a keyframe starting on 10 and lasting 5 frames ends on 14.
      total = std::max(total, last.start + last.duration.value_or(1) - 1);
    }
    def->totalFrames = total;
    std::map<std::string, int> labels;
    for (auto& t : tracks) {
      for (size_t i = 0; i < t.keys.size(); ++i) {
        Keyframe& k = t.keys[i];
        if (t.isStatic) {
          k.start = 1;
          k.end = total;
          continue;
        }
        // A layer's last keyframe lasts to the symbol's end unless it says how long it is.
        k.end = i + 1 < t.keys.size() ? t.keys[i + 1].start - 1 : (k.duration ? k.start + *k.duration - 1 : total);
        if (!k.label.empty()) {
          // Several layers may carry the same label on the same frame; on a different frame it
          // would be ambiguous and is refused.
          auto [it, fresh] = labels.emplace(k.label, k.start);
          if (!fresh && it->second != k.start)
            fail(k.node, "label '" + k.label + "' is already on frame " + std::to_string(it->second));
        }
        if (k.stop) def->stopFrames.insert(k.start);
      }
    }
    // The map yields the labels by name and the stable sort then orders them by frame, so labels
    // sharing a frame stay in name order.
    for (const auto& [label, frame] : labels) def->labels.emplace_back(label, frame);
    std::stable_sort(def->labels.begin(), def->labels.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });

    // One counter runs through all tracks, so everything in a later track lies above everything in
    // an earlier one.
    int nextDepth = 0;
    for (auto& t : tracks) addTrack(*def, t, depth, nextDepth);
    return def;
  }

  /// Turns one layer into placements: named children carry over between consecutive keyframes.
  void addTrack(TimelineDef& def, const Track& t, int depth, int& nextDepth) {
    // Suppose one keyframe holds named children a and b, and the next holds b and c. Then b keeps
    // its placement and gets a second key, c is put right after it, and a ends with the first
    // keyframe: the order is a, b, c. A list is used because the stored iterators must survive
    // insertions.
    std::list<size_t> order;  // indices into def.placements, in stacking order
    std::map<std::string, std::list<size_t>::iterator> prevNamed;
    std::map<size_t, std::string> keyOf;
    for (const Keyframe& k : t.keys) {
      std::vector<Item> items;
      collectItems(k.content, k.m, k.style, k.alpha, depth + 1, items);
      std::map<std::string, std::list<size_t>::iterator> named;
      std::optional<std::list<size_t>::iterator> cursor;
      for (Item& item : items) {
        // A use is left out here because commit() adds its target's full cost. A child carried on
        // from the keyframe before is counted again, so the number is an upper bound.
        if (item.kind != Item::Kind::Use) *_objects += 1;
        std::list<size_t>::iterator pos;
        auto prev = item.name.empty() ? prevNamed.end() : prevNamed.find(item.name);
        if (prev != prevNamed.end() && keyOf[*prev->second] == item.matchKey()) {
          // The same instance goes on: one more key on its placement.
          pos = prev->second;
          // Taken out so that a second child of the same name on this keyframe cannot continue the
          // same placement.
          prevNamed.erase(prev);
          Placement& p = def.placements[*pos];
          p.lastFrame = k.end;
          p.keys.push_back(keyFromMatrix(item.m, item.alpha, k.start, k.tween));
        } else {
          def.placements.push_back(makePlacement(item, k));
          size_t index = def.placements.size() - 1;
          keyOf[index] = item.matchKey();
          pos = order.insert(cursor ? std::next(*cursor) : order.begin(), index);
        }
        cursor = pos;
        if (!item.name.empty()) named.emplace(item.name, pos);
      }
      // Only the keyframe just before counts: a name that skips one keyframe comes back as a new
      // placement.
      prevNamed = std::move(named);
    }
    // Depths are given last, since a later keyframe may still put something between earlier
    // placements.
    for (size_t index : order) def.placements[index].depth = nextDepth++;
  }

  Placement makePlacement(const Item& item, const Keyframe& k) const {
    // Starts with the single key of the keyframe where the child first appears; addTrack() appends
    // the later ones. The factory captures only data that it shares or owns, so it still works
    // after the reader and its document are gone.
    Placement p;
    p.name = item.name;
    p.firstFrame = k.start;
    p.lastFrame = k.end;
    p.startAt = item.startAt;
    p.keys.push_back(keyFromMatrix(item.m, item.alpha, k.start, k.tween));
    switch (item.kind) {
      case Item::Kind::Shapes:
        // Drawn once and copied after: replaying the paths measures every curve again, and
        // clips made during play (cut-off pieces, particles) pay for that on each one.
        p.make = [paths = item.shapes,
                  drawn = std::shared_ptr<Graphics>()]() mutable -> std::shared_ptr<DisplayObject> {
          if (!drawn) {
            drawn = std::make_shared<Graphics>();
            drawShapePaths(*drawn, *paths);
          }
          auto s = Shape::create();
          s->graphics() = *drawn;
          return s;
        };
        break;
      case Item::Kind::Use:
        p.make = [href = item.href]() -> std::shared_ptr<DisplayObject> {
          // Made on entering the frame, so classes registered after loading are honoured.
          try {
            return symbols().create(href);
          } catch (const std::exception& e) {
            // The target existed when commit() checked it, but its creation runs later and may
            // throw; that is written to the trace and gives null, so the exception does not leave
            // the factory.
            trace("artwork:", e.what());
            return nullptr;
          }
        };
        break;
      case Item::Kind::Clip:
        p.make = [def = item.clip]() -> std::shared_ptr<DisplayObject> {
          auto mc = MovieClip::create();
          // All instances share the one timeline definition.
          mc->setTimeline(def);
          return mc;
        };
        break;
      case Item::Kind::Text:
        p.make = [textDef = item.text]() -> std::shared_ptr<DisplayObject> { return makeTextField(*textDef); };
        break;
    }
    return p;
  }

  // --- keyframe content ------------------------------------------------------------------------
  void collectItems(const std::vector<pugi::xml_node>& nodes, const Matrix& m, const SvgStyle& style, double alpha,
                    int depth, std::vector<Item>& out) {
    // A flattened group adds one level and a nested clip two, one for its timeline and one for its
    // content, all against the same limit.
    if (depth > MAX_NESTING) {
      if (!nodes.empty()) fail(nodes.front(), "elements are nested too deeply");
      return;
    }
    for (const auto& c : nodes) {
      if (c.type() != pugi::node_element || isIgnorable(c)) continue;
      std::string_view tag = c.name();
      SvgStyle st = styleOf(c, style);
      // Drops the element with everything in it. The hidden flag is tested further down on single
      // elements only, because in SVG a child of a hidden group may be visible again.
      if (st.displayNone) continue;
      Matrix cm = transformOf(c).then(m);
      std::string name = c.attribute("data-name").value();
      if (tag == "g") {
        if (isFrameGroup(c)) fail(c, "a frame group must stand directly in a symbol, a layer or a clip");
        if (isLayer(c)) fail(c, "a layer must stand directly in a symbol or a clip");
        // A group needs an object of its own when code must find it by name, when it has frames to
        // play, or when it fades as a whole. Otherwise it is dissolved: its transform and style go
        // to its children, which join the surrounding list.
        if (!name.empty() || hasFrames(c) || st.opacity < 1) {
          Item item;
          item.kind = Item::Kind::Clip;
          item.name = name;
          item.m = cm;
          item.alpha = alpha * st.opacity;
          // The content starts from identity and alpha 1, as the clip object itself carries both.
          // With alpha 0.8 from above and opacity 0.5 the clip gets 0.4; passing it down as well
          // would apply it twice.
          item.clip = buildTimeline(c, st, Matrix{}, 1.0, depth + 1);
          out.push_back(std::move(item));
        } else {
          std::vector<pugi::xml_node> children;
          for (auto g : c.children())
            if (g.type() == pugi::node_element) children.push_back(g);
          collectItems(children, cm, st, alpha, depth + 1, out);
        }
      } else if (tag == "use") {
        if (st.hidden) continue;
        out.push_back(useItem(c, cm, alpha * st.opacity, name));
      } else if (tag == "text") {
        if (st.hidden) continue;
        out.push_back(textItem(c, cm, st, alpha, name));
      } else if (isShapeElement(tag)) {
        if (st.hidden) continue;
        std::optional<ShapePath> path = shapeOf(c, st, cm, alpha);
        if (!path) continue;
        // Works only because each path is already in the space of the keyframe. A named shape or
        // an object of another kind in between ends the run, which keeps the stacking order.
        if (name.empty() && !out.empty() && out.back().kind == Item::Kind::Shapes && out.back().name.empty()) {
          // Consecutive shapes share one display object: one draw call list, fewer objects.
          out.back().shapes->push_back(std::move(*path));
          continue;
        }
        Item item;
        item.kind = Item::Kind::Shapes;
        item.name = name;
        item.shapes = std::make_shared<std::vector<ShapePath>>();
        item.shapes->push_back(std::move(*path));
        out.push_back(std::move(item));
      } else if (tag == "style") {
        fail(c, "style sheets are not supported; put the style on the elements (style=\"...\" or attributes)");
      } else {
        // Refused, not skipped, so that a drawing never loses a part without a message.
        fail(c, "unsupported element");
      }
    }
  }

  Item useItem(const pugi::xml_node& c, const Matrix& cm, double alpha, const std::string& name) {
    std::string href = hrefOf(c);
    if (href.size() < 2 || href[0] != '#') fail(c, "href must name a symbol of the library (\"#Name\")");
    Item item;
    item.kind = Item::Kind::Use;
    item.href = href.substr(1);
    item.name = name;
    item.startAt = c.attribute("data-start").value();
    // The offset lies inside the element's own transform: x of 10 under a scale of 2 moves the
    // instance by 20.
    item.m = Matrix::translation(number(c, "x", 0), number(c, "y", 0)).then(cm);
    item.alpha = alpha;
    // The target may stand later in this file or in another file of the batch, so it is only
    // recorded here and looked up in commit().
    _refs->push_back({item.href, _file, _symbol, describe(c), item.startAt, lineOf(c)});
    return item;
  }

  Item textItem(const pugi::xml_node& c, const Matrix& cm, const SvgStyle& st, double alpha, const std::string& name) {
    auto textDef = std::make_shared<TextSpec>();
    std::string_view field = c.attribute("data-field").value();
    if (field == "dynamic")
      textDef->kind = TextSpec::Kind::Dynamic;
    else if (field == "input")
      textDef->kind = TextSpec::Kind::Input;
    else if (!field.empty())
      fail(c, "data-field must be \"dynamic\" or \"input\"");
    textDef->format.font = st.fontFamily;
    textDef->format.size = st.fontSize;
    textDef->format.bold = st.bold;
    textDef->format.italic = st.italic;
    // A text format holds one plain colour; with a gradient or no fill the format's default colour
    // stays.
    if (st.fill.kind == SvgPaint::Kind::Color) textDef->format.color = st.fill.color.rgb;
    std::string_view align = c.attribute("data-align").value();
    // data-align wins; without it the SVG anchor decides, and anything but "middle" or "end" means
    // left.
    if (align.empty()) {
      std::string_view anchor = c.attribute("text-anchor").value();
      align = anchor == "middle" ? "center" : anchor == "end" ? "right" : "left";
    }
    if (align == "left")
      textDef->format.align = TextAlign::Left;
    else if (align == "center")
      textDef->format.align = TextAlign::Center;
    else if (align == "right")
      textDef->format.align = TextAlign::Right;
    else
      fail(c, "data-align must be left, center or right");
    std::string_view autosize = c.attribute("data-autosize").value();
    // Both sides are needed to count as a box. Static text without one grows from the left, while
    // dynamic and input fields must have one, as their text can change.
    bool hasBox = c.attribute("data-width") && c.attribute("data-height");
    if (!hasBox && textDef->kind != TextSpec::Kind::Static)
      fail(c, "a text field needs data-width and data-height (its box size)");
    if (autosize.empty())
      textDef->autoSize = hasBox ? AutoSize::None : AutoSize::Left;
    else if (autosize == "none")
      textDef->autoSize = AutoSize::None;
    else if (autosize == "left")
      textDef->autoSize = AutoSize::Left;
    else if (autosize == "center")
      textDef->autoSize = AutoSize::Center;
    else if (autosize == "right")
      textDef->autoSize = AutoSize::Right;
    else
      fail(c, "data-autosize must be none, left, center or right");
    textDef->width = std::max(0.0, number(c, "data-width", 100));
    // Without a data-height the height follows the font: size 20 gives 20 * 1.3 + 4 = 30. Negative
    // sizes become 0.
    textDef->height = std::max(0.0, number(c, "data-height", st.fontSize * 1.3 + 4));
    textDef->wrap = boolean(c, "data-wrap");
    textDef->multiline = boolean(c, "data-multiline");
    textDef->text = textContent(c);
    // The format takes only the colour's rgb, so the fill's transparency moves to the whole
    // object: fill-opacity 0.5 and opacity 0.5 under alpha 1 give 0.25.
    double fillAlpha = st.fill.kind == SvgPaint::Kind::Color ? st.fill.color.alpha * st.fillOpacity : 1.0;
    Item item;
    item.kind = Item::Kind::Text;
    item.name = name;
    item.m = Matrix::translation(number(c, "x", 0), number(c, "y", 0)).then(cm);
    item.alpha = alpha * st.opacity * fillAlpha;
    item.text = textDef;
    return item;
  }

  /// The text of a <text>: white space collapsed as SVG does, and each <tspan> that is placed
  /// on its own (x or dy given) starting a new line, as editors write multi-line text.
  static std::string textContent(const pugi::xml_node& t) {
    bool preserve = std::string_view(t.attribute("xml:space").value()) == "preserve";
    std::string out;
    auto addText = [&](std::string_view s) {
      for (char ch : s) {
        bool space = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        if (preserve) {
          out += space ? ' ' : ch;
        } else if (space) {
          // A space is added only after a visible character, so indentation in the file vanishes
          // and "a", newline, "  b" becomes "a b".
          if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
        } else {
          out += ch;
        }
      }
    };
    int seen = 0;
    for (auto n : t.children()) {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
        addText(n.value());
      } else if (std::string_view(n.name()) == "tspan") {
        // The first child never breaks the line, even with a position of its own, because it only
        // says where the text begins.
        if (seen > 0 && (n.attribute("x") || n.attribute("dy")) && !out.empty()) {
          while (!out.empty() && out.back() == ' ') out.pop_back();
          out += '\n';
        }
        for (auto s : n.children())
          if (s.type() == pugi::node_pcdata || s.type() == pugi::node_cdata) addText(s.value());
      }
      ++seen;
    }
    if (!preserve) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      size_t lead = out.find_first_not_of(' ');
      out.erase(0, lead == std::string::npos ? out.size() : lead);
    }
    return out;
  }

  std::vector<double> pointList(const pugi::xml_node& c) const {
    std::vector<double> v;
    try {
      SvgScanner sc(c.attribute("points").value());
      while (!sc.atEnd()) {
        v.push_back(sc.number());
        sc.skipSeparator();
      }
    } catch (const SvgSyntaxError& e) {
      fail(c, std::string("points: ") + e.what());
    }
    if (v.size() % 2) fail(c, "points: an odd number of coordinates");
    return v;
  }

  std::optional<ShapePath> shapeOf(const pugi::xml_node& c, const SvgStyle& st, const Matrix& m, double alpha) const {
    std::string_view tag = c.name();
    std::vector<PathCmd> cmds;
    if (tag == "path") {
      try {
        cmds = parsePathData(c.attribute("d").value());
      } catch (const SvgSyntaxError& e) {
        fail(c, std::string("bad path data: ") + e.what());
      }
    } else if (tag == "rect") {
      double w = number(c, "width", 0), h = number(c, "height", 0);
      if (w < 0 || h < 0) fail(c, "negative width or height");
      // A side of zero draws nothing in SVG, the stroke included, so there is no shape; only
      // negative sizes are errors.
      if (w == 0 || h == 0) return std::nullopt;
      bool hasRx = c.attribute("rx"), hasRy = c.attribute("ry");
      double rx = number(c, "rx", 0), ry = number(c, "ry", 0);
      if (rx < 0 || ry < 0) fail(c, "negative corner radius");
      // A radius that is not given copies the other one, so rx of 4 alone rounds both ways by 4.
      // The presence is tested and not the value, because a written 0 asks for sharp corners.
      if (hasRx && !hasRy) ry = rx;
      if (hasRy && !hasRx) rx = ry;
      cmds = rectPath(number(c, "x", 0), number(c, "y", 0), w, h, rx, ry);
    } else if (tag == "circle") {
      double r = number(c, "r", 0);
      if (r < 0) fail(c, "negative radius");
      if (r == 0) return std::nullopt;
      cmds = ellipsePath(number(c, "cx", 0), number(c, "cy", 0), r, r);
    } else if (tag == "ellipse") {
      double rx = number(c, "rx", 0), ry = number(c, "ry", 0);
      if (rx < 0 || ry < 0) fail(c, "negative radius");
      if (rx == 0 || ry == 0) return std::nullopt;
      cmds = ellipsePath(number(c, "cx", 0), number(c, "cy", 0), rx, ry);
    } else if (tag == "line") {
      cmds = {{PathOp::Move, number(c, "x1", 0), number(c, "y1", 0)},
              {PathOp::Line, number(c, "x2", 0), number(c, "y2", 0)}};
    } else {
      std::vector<double> pts = pointList(c);
      for (size_t i = 0; i + 1 < pts.size(); i += 2)
        cmds.push_back({i == 0 ? PathOp::Move : PathOp::Line, pts[i], pts[i + 1]});
      if (tag == "polygon" && !cmds.empty()) cmds.push_back({PathOp::Close});
    }
    // Moves alone mark nothing, and an empty list counts the same; this also spares the bounds
    // below from having no drawn part.
    if (std::none_of(cmds.begin(), cmds.end(), [](const PathCmd& p) { return p.op != PathOp::Move; }))
      return std::nullopt;

    ShapePath path;
    // Measured before transformPath(), because box units of a gradient refer to the shape's own
    // space. The gradient receives the transform separately, through m.
    Rect bbox = pathBounds(cmds);
    double opacity = alpha * st.opacity;
    auto gradient = [&](const std::string& id, double a) -> std::shared_ptr<const Gradient> {
      try {
        auto g = _gradients.resolve(id, bbox, m, a);
        return g ? std::make_shared<const Gradient>(std::move(*g)) : nullptr;
      } catch (const SvgSyntaxError& e) {
        fail(c, e.what());
      }
    };
    // A single line encloses no area, so its fill is ignored.
    if (st.fill.kind != SvgPaint::Kind::None && tag != "line") {
      double a = st.fillOpacity * opacity;
      if (st.fill.kind == SvgPaint::Kind::Color) {
        path.fill = FillStyle{st.fill.color.rgb, a * st.fill.color.alpha, nullptr, st.evenOdd};
      } else if (auto g = gradient(st.fill.url, a)) {
        // The opacity is already multiplied into the stops, so the fill's own alpha stays 1.
        path.fill = FillStyle{0, 1, g, st.evenOdd};
      }
    }
    if (st.stroke.kind != SvgPaint::Kind::None && st.strokeWidth > 0) {
      double a = st.strokeOpacity * opacity;
      LineStyle ls;
      // Only points are transformed, so the width has to be scaled by hand. The root of the area
      // factor serves as a mean of both directions: a scale of 2 by 8 has determinant 16, and a
      // width of 3 becomes 12.
      ls.thickness = st.strokeWidth * std::sqrt(std::abs(m.determinant()));
      ls.cap = st.cap;
      ls.join = st.join;
      ls.miterLimit = st.miterLimit;
      bool paints = true;
      if (st.stroke.kind == SvgPaint::Kind::Color) {
        ls.rgb = st.stroke.color.rgb;
        ls.alpha = a * st.stroke.color.alpha;
      } else {
        ls.gradient = gradient(st.stroke.url, a);
        // A gradient that paints nothing leaves the shape without a stroke, where a style without
        // a gradient would draw a plain colour.
        paints = ls.gradient != nullptr;
      }
      if (paints) path.line = ls;
    }
    if (!path.fill && !path.line) return std::nullopt;
    transformPath(cmds, m);
    for (const auto& p : cmds)
      for (double v : {p.x1, p.y1, p.x2, p.y2, p.x3, p.y3})
        if (!std::isfinite(v) || std::abs(v) > 1e12) fail(c, "coordinates out of range");
    path.cmds = std::move(cmds);
    return path;
  }

  std::string _file;
  // Empty outside the symbol loop of read(), in which case messages name no symbol.
  std::string _symbol;
  std::vector<size_t> _lineStarts;
  // The keyframes hold nodes of this document while a timeline is built, so it has to live as long
  // as the reader works.
  pugi::xml_document _doc;
  SvgGradients _gradients;
  std::vector<Ref>* _refs = nullptr;
  double* _objects = nullptr;
};

/// Checks a batch of symbols against itself and the library, then registers it unless
/// `registerBatch` is false.
void commit(std::vector<LoadedSymbol>& batch, bool registerBatch = true) {
  SymbolLibrary& lib = symbols();
  // Forget what the library no longer holds (it was cleared or replaced by code).
  for (auto it = registry().begin(); it != registry().end();)
    it = liveRegistration(it->first) ? std::next(it) : registry().erase(it);
  // Holds pointers into the batch, which must therefore not grow or move while commit() runs.
  std::map<std::string, const LoadedSymbol*> byId;
  for (const auto& s : batch) {
    auto [it, fresh] = byId.emplace(s.id, &s);
    if (!fresh)
      throw AssetError(s.file + ":" + std::to_string(s.line) + ": symbol '" + s.id + "' is already defined in " +
                       it->second->file + " (line " + std::to_string(it->second->line) + ")");
    // The same file may be loaded again and replaces its symbols; the same id from another file is
    // an error. Files are told apart by the name that was given for the messages.
    if (const Registered* r = liveRegistration(s.id); r && r->file != s.file)
      throw AssetError(s.file + ":" + std::to_string(s.line) + ": symbol '" + s.id + "' is already defined in " +
                       r->file);
  }
  auto refError = [](const Ref& r, const std::string& what) {
    return AssetError(r.file + ":" + std::to_string(r.line) + ": symbol '" + r.symbol + "', " + r.element + ": " +
                      what);
  };
  for (const auto& s : batch) {
    for (const Ref& r : s.refs) {
      std::shared_ptr<const TimelineDef> target;
      // The batch goes before the library, because on a reload its version is the one about to be
      // registered.
      if (auto it = byId.find(r.target); it != byId.end())
        target = it->second->def;
      else if (lib.has(r.target))
        target = lib.timeline(r.target);
      else
        throw refError(r, "unknown symbol '" + r.target + "'");
      // A library symbol may have no timeline, in which case there are no frames or labels to
      // check the start against.
      if (r.startAt.empty() || !target) continue;
      bool numeric = std::all_of(r.startAt.begin(), r.startAt.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
      if (numeric) {
        // More than six digits is beyond any timeline here and is turned into 0, which the next
        // test rejects; std::stol is thus never given a number too large for it. A label made of
        // digits alone cannot be reached, as it reads as a frame.
        long f = r.startAt.size() > 6 ? 0 : std::stol(r.startAt);
        if (f < 1 || f > target->totalFrames)
          throw refError(r, "data-start frame " + r.startAt + " is not a frame of '" + r.target + "'");
      } else if (std::none_of(target->labels.begin(), target->labels.end(),
                              [&](const auto& l) { return l.first == r.startAt; })) {
        throw refError(r, "data-start label '" + r.startAt + "' is not a label of '" + r.target + "'");
      }
    }
  }
  // A symbol that contains itself, directly or through others, could never be made.
  std::map<std::string, int> state;  // 1: on the current path, 2: done
  std::vector<std::string> path;
  // Depth-first search along the uses. If A uses B and B uses A, visiting A leads to B, which
  // finds A still in state 1, and the message shows "A -> B -> A". A symbol in state 2 was
  // searched before and is not entered again.
  std::function<void(const std::string&)> visit = [&](const std::string& id) {
    state[id] = 1;
    path.push_back(id);
    auto check = [&](const std::string& target, const Ref* ref) {
      int st = state.count(target) ? state[target] : 0;
      if (st == 1) {
        std::string chain;
        auto from = std::find(path.begin(), path.end(), target);
        for (auto it = from; it != path.end(); ++it) chain += *it + " -> ";
        chain += target;
        std::string what = "symbol contains itself: " + chain;
        if (ref) throw refError(*ref, what);
        throw AssetError(what);
      }
      if (st == 0) visit(target);
    };
    if (auto it = byId.find(id); it != byId.end()) {
      for (const Ref& r : it->second->refs) check(r.target, &r);
    } else if (const Registered* reg = liveRegistration(id)) {
      // Symbols of earlier loads are followed too, since one of them may use an id that this batch
      // now redefines. Their place in the file is no longer known, so such an error gives only the
      // chain. Symbols made by code have no entry and end the search.
      for (const auto& t : reg->targets) check(t, nullptr);
    }
    path.pop_back();
    state[id] = 2;
  };
  for (const auto& s : batch)
    if (!state.count(s.id)) visit(s.id);

  // Free of cycles now, so the size of an instance is a finite sum over what it uses.
  std::map<std::string, double> cost;
  // One for the instance, plus its own objects, plus the cost of each use. If B has 9 objects it
  // costs 10, and A with 3 objects and two uses of B costs 1 + 3 + 20 = 24. Results are
  // remembered, so a symbol used in many places is summed once. This must run after the cycle
  // search, or it might never return.
  std::function<double(const std::string&)> costOf = [&](const std::string& id) -> double {
    if (auto it = cost.find(id); it != cost.end()) return it->second;
    double c = 1;
    if (auto it = byId.find(id); it != byId.end()) {
      c += it->second->objects;
      for (const Ref& r : it->second->refs) c += costOf(r.target);
    } else if (const Registered* reg = liveRegistration(id)) {
      c = reg->cost;
    }
    // Capped at twice the limit: still clearly too large, but deep nesting cannot make the numbers
    // grow without bound.
    cost[id] = std::min(c, 2 * MAX_OBJECTS);
    return cost[id];
  };
  for (const auto& s : batch)
    if (costOf(s.id) > MAX_OBJECTS)
      throw AssetError(s.file + ":" + std::to_string(s.line) + ": symbol '" + s.id + "' would be made of more than " +
                       std::to_string(static_cast<int>(MAX_OBJECTS)) + " display objects (nested <use> multiply)");

  if (!registerBatch) return;
  for (const auto& s : batch) {
    // Nothing before this point has added to the library, so a batch with one bad symbol registers
    // none.
    lib.registerTimeline(s.id, s.def);
    // Keeps the same timeline pointer the library got, which is what liveRegistration() compares
    // later.
    Registered reg{s.file, s.def, {}, cost[s.id]};
    for (const Ref& r : s.refs) reg.targets.push_back(r.target);
    registry()[s.id] = std::move(reg);
  }
}

std::string readFile(const std::string& path) {
  // Binary mode hands the bytes over unchanged, so the parser's offsets and the line table speak
  // of the same text.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot open the artwork file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void drawShapePaths(Graphics& g, const std::vector<ShapePath>& paths) {
  for (const ShapePath& p : paths) {
    // The fill rule and the line style are set anew for each path, so nothing carries over from
    // the one before; a path without a line has to switch it off explicitly.
    g.setEvenOddFill(p.fill ? p.fill->evenOdd : true);
    if (!p.line)
      g.noLineStyle();
    else if (p.line->gradient)
      g.lineGradientStyle(p.line->thickness, *p.line->gradient);
    else
      g.lineStyle(p.line->thickness, p.line->rgb, p.line->alpha, p.line->cap, p.line->join, p.line->miterLimit);
    if (p.fill) {
      if (p.fill->gradient)
        g.beginGradientFill(*p.fill->gradient);
      else
        g.beginFill(p.fill->rgb, p.fill->alpha);
    }
    for (const PathCmd& c : p.cmds) {
      switch (c.op) {
        case PathOp::Move:
          g.moveTo(c.x1, c.y1);
          break;
        case PathOp::Line:
          g.lineTo(c.x1, c.y1);
          break;
        case PathOp::Quad:
          g.curveTo(c.x1, c.y1, c.x2, c.y2);
          break;
        case PathOp::Cubic:
          g.cubicCurveTo(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
          break;
        case PathOp::Close:
          g.closePath();
          break;
      }
    }
    // Ends the fill after each path, so overlapping paths are painted over each other and do not
    // cut holes into one another.
    g.endFill();
  }
  // Leaves the graphics with no line and the even-odd rule, so later drawing does not inherit the
  // last path's style.
  g.noLineStyle();
  g.setEvenOddFill(true);
}

void loadSvgString(std::string_view svg, const std::string& fileNameForMessages) {
  // The name given for messages also tells files apart in commit(): loading again under the same
  // name replaces its symbols, while another name makes the same ids a conflict.
  FileReader reader(svg, fileNameForMessages);
  std::vector<LoadedSymbol> batch = reader.read();
  commit(batch);
}

void loadSvgFile(const std::string& path) { loadSvgString(readFile(path), path); }

SymbolDefinition readSymbolDefinition(std::string_view svg, const std::string& fileNameForMessages,
                                      const std::string& id) {
  FileReader reader(svg, fileNameForMessages);
  std::vector<LoadedSymbol> batch = reader.read();
  if (batch.size() != 1 || batch.front().id != id)
    throw AssetError(fileNameForMessages + ": the document must hold exactly one symbol, '" + id + "'");
  // Runs the checks, uses of library symbols included, but leaves the library and its timelines as
  // they are. An id that another file has registered is still refused.
  commit(batch, false);
  return {batch.front().def, std::move(batch.front().attributes)};
}

void loadArtLibrary(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw AssetError(dir + ": the artwork folder does not exist");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // Only files directly in the folder are looked at, and only with this extension in lower case.
    if (entry.path().extension() != ".svg") continue;
    // A folder, a pipe or a dangling link under an artwork name is a fault to name, not to
    // skip: its symbols would be missing later, far from the cause (or a pipe would block).
    std::error_code kind;
    if (!fs::is_regular_file(entry.path(), kind))
      throw AssetError(entry.path().string() + ": not a regular file (" +
                       (fs::is_symlink(entry.symlink_status(kind)) && !fs::exists(entry.path(), kind)
                            ? "a dangling link"
                        : fs::is_directory(entry.path(), kind) ? "a folder"
                                                               : "not a file to read") +
                       ")");
    files.push_back(entry.path());
  }
  // When the folder cannot be opened the iterator is simply empty, so without this test the load
  // would succeed with no symbols.
  if (ec) throw AssetError(dir + ": cannot list the artwork folder: " + ec.message());
  // The system lists a folder in no fixed order; sorting makes the registration and the first
  // error reported the same on each run.
  std::sort(files.begin(), files.end());
  // Everything is read before anything is registered, so references may cross files.
  std::vector<LoadedSymbol> batch;
  for (const auto& f : files) {
    // Messages and the registry get the bare file name, without the folder. The reader is gone
    // after each turn, which is fine because the symbols keep nothing of it.
    FileReader reader(readFile(f.string()), f.filename().string());
    auto symbols = reader.read();
    for (auto& s : symbols) batch.push_back(std::move(s));
  }
  commit(batch);
  trace("artwork:", batch.size(), "symbols from", files.size(), "files in", dir);
}

void requireSymbols(const std::string& dir, const std::vector<RequiredSymbol>& required) {
  // Collects all that is missing before throwing, so one run shows the complete list. Call it
  // after loading; symbols already registered by other means count as present too.
  std::string missing;
  for (const auto& s : required)
    if (!symbols().has(s.symbol))
      missing +=
          (missing.empty() ? "" : "; ") + (std::filesystem::path(dir) / s.file).string() + ": no symbol " + s.symbol;
  if (!missing.empty()) throw AssetError(missing + " (the game makes it)");
}

std::string defaultArtDir() {
  // A variable that is set but empty counts as not set. With a value of "/data" the folder is
  // "/data/art"; otherwise it is the source tree's path, fixed when the program was built.
  if (const char* env = std::getenv("SNIP_ASSETS_DIR"); env && *env) return std::string(env) + "/art";
  return SNIP_SOURCE_DIR "/assets/art";
}

}  // namespace rt
