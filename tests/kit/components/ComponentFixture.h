#pragma once
// Stand-in kit artwork with the named parts the components look up (nine-piece skins with
// "out"/"over" frames, label and text fields, close button, backdrop, toolbar buttons,
// logos), and a root clip with the screens "all", "splash" and "play" and a facade.
#include <gtest/gtest.h>

#include <memory>

#include "../KitFixture.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Logo.h"
#include "kit/components/Window.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace testkit {

inline std::shared_ptr<rt::Shape> box(double w, double h, uint32_t rgb, double alpha = 1) {
  auto s = rt::Shape::create();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

inline rt::Placement place(std::string name, std::function<std::shared_ptr<rt::DisplayObject>()> make, double x = 0,
                           double y = 0, int first = 1, int last = 1) {
  rt::Placement p;
  p.name = std::move(name);
  p.make = std::move(make);
  p.firstFrame = first;
  p.lastFrame = last;
  rt::PlacementKey k;
  k.frame = first;
  k.x = x;
  k.y = y;
  p.keys.push_back(k);
  return p;
}

/// Stacks the placements in the order they were listed.
inline std::shared_ptr<rt::TimelineDef> stacked(std::shared_ptr<rt::TimelineDef> def) {
  for (size_t i = 0; i < def->placements.size(); ++i) def->placements[i].depth = static_cast<int>(i);
  return def;
}

/// A w × h piece whose frame "out" is grey and "over" is pink.
inline std::shared_ptr<rt::MovieClip> hoverPiece(double w, double h) {
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 2;
  def->labels = {{"out", 1}, {"over", 2}};
  def->stopFrames = {1, 2};
  def->placements.push_back(place(
      "", [w, h] { return box(w, h, 0x999999); }, 0, 0, 1, 1));
  def->placements.push_back(place(
      "", [w, h] { return box(w, h, 0xFF66AA); }, 0, 0, 2, 2));
  stacked(def);
  auto clip = rt::MovieClip::create();
  clip->setTimeline(def);
  return clip;
}

/// The nine pieces: corners c × c, strips c wide or high, sides and middle `side` high.
inline void addNinePieces(rt::TimelineDef& def, double c, double side) {
  struct P {
    const char* name;
    double x, y, w, h;
  } pieces[] = {{"_topLeftCorner", 0, 0, c, c},
                {"_top", c, 0, c, c},
                {"_topRightCorner", 2 * c, 0, c, c},
                {"_leftSide", 0, c, c, side},
                {"_middle", c, c, c, side},
                {"_rightSide", 2 * c, c, c, side},
                {"_bottomLeftCorner", 0, c + side, c, c},
                {"_bottom", c, c + side, c, c},
                {"_bottomRightCorner", 2 * c, c + side, c, c}};
  for (const auto& p : pieces) {
    double w = p.w, h = p.h;
    def.placements.push_back(place(
        p.name, [w, h] { return hoverPiece(w, h); }, p.x, p.y));
  }
}

inline std::shared_ptr<rt::TextField> field(double size, bool wrap = false) {
  auto t = rt::TextField::create();
  rt::TextFormat f;
  f.size = size;
  f.font = "DejaVu Sans";
  t->setDefaultTextFormat(f);
  t->setWordWrap(wrap);
  t->setMultiline(wrap);
  t->setBoxSize(100, 20);
  return t;
}

inline void registerComponentArt() {
  registerStandInKitArt();
  auto& lib = rt::symbols();

  auto button = std::make_shared<rt::TimelineDef>();
  addNinePieces(*button, 10, 20);  // natural height 40
  button->placements.push_back(place(
      "_labelTXT", [] { return field(14); }, 10, 10));
  lib.registerTimeline(BUTTON_SKIN, stacked(button));
  lib.registerTimeline("StandIn_OtherButtonSkin", button);

  auto window = std::make_shared<rt::TimelineDef>();
  window->placements.push_back(place("_hider", [] { return box(10, 10, 0x000000, 0.3); }));
  addNinePieces(*window, 20, 20);
  window->placements.push_back(place("_content", [] {
    auto c = rt::MovieClip::create();
    // The text block is 100 px high however the fonts measure.
    c->addChild(box(1, 100, 0xFFFFFF, 0));
    auto title = field(16);
    title->setName("_titleTXT");
    c->addChild(title);
    auto body = field(12, true);
    body->setName("_bodyTXT");
    body->setY(40);
    c->addChild(body);
    return c;
  }));
  window->placements.push_back(place("_close", [] { return hoverPiece(24, 24); }));
  lib.registerTimeline(WINDOW_SKIN, stacked(window));

  // Toolbar buttons: the first frame ("save") is 30 wide, the others differ, "fb" is 60.
  auto consoleButton = std::make_shared<rt::TimelineDef>();
  const char* names[] = {"save", "print", "sound", "quit", "pause", "fb"};
  const double widths[] = {30, 36, 32, 34, 34, 60};
  consoleButton->totalFrames = 6;
  for (int i = 0; i < 6; ++i) {
    consoleButton->labels.push_back({names[i], i + 1});
    consoleButton->stopFrames.insert(i + 1);
    double w = widths[i];
    consoleButton->placements.push_back(place(
        "", [w] { return box(w, 30, 0x336699); }, 0, 0, i + 1, i + 1));
  }
  consoleButton->placements.push_back(place(
      "_button", [] { return hoverPiece(20, 20); }, 5, 5, 1, 6));
  consoleButton->placements.push_back(place(
      "_toggle", [] { return box(20, 4, 0xFF0000); }, 5, 13, 1, 6));
  lib.registerTimeline(TOOLBAR_BUTTON, stacked(consoleButton));

  auto logo = [](double cx, double cy, double w, double h) {
    auto def = std::make_shared<rt::TimelineDef>();
    def->placements.push_back(place(
        "_content",
        [w, h] {
          auto c = rt::MovieClip::create();
          c->addChild(box(w, h, 0xCC3366));
          return c;
        },
        cx, cy));
    return def;
  };
  lib.registerTimeline(RIBBON_LOGO, logo(0, 0, 160, 60));
  lib.registerTimeline(BUTTON_LOGO, logo(10, 5, 100, 50));
}

/// A root whose screens are the frames "all", "splash" and "play", with a facade, on a stage.
struct ComponentWorld {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<TestRoot> root = std::make_shared<TestRoot>();
  ComponentWorld() {
    rt::setTraceToStderr(false);
    registerComponentArt();
    auto def = std::make_shared<rt::TimelineDef>();
    def->totalFrames = 3;
    def->labels = {{"all", 1}, {"splash", 2}, {"play", 3}};
    def->stopFrames = {1, 2, 3};
    root->setTimeline(def);
    addFacade(*root);
    stage->addChild(root);
  }
  OzzleAPI& api() { return *root->_ozzleAPI; }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  /// A click at a stage point, handled at the next tick.
  void click(double x, double y) {
    stage->queuePointerMove(x, y);
    stage->queuePointerDown(x, y);
    stage->queuePointerUp(x, y);
    stage->tick();
  }
  /// A click in the middle of an object's stage bounds.
  void click(const rt::DisplayObject& o) {
    rt::Rect r = o.getBounds(nullptr);
    click(r.x + r.width / 2, r.y + r.height / 2);
  }
};

}  // namespace testkit
