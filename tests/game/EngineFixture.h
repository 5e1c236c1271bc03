#pragma once
// The real artwork and a small root clip around one hair engine on a stage, driven by
// queued pointer input and ticks as a player would drive it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/GameFacade.h"
#include "game/GameRoot.h"
#include "game/HairEngine.h"
#include "game/HairEngineTestAccess.h"
#include "kit/OzzleAPI.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"

namespace testgame {

/// The game's artwork, sounds and engine classes, in the test's runtime.
inline void loadGameArt() {
  rt::loadArtLibrary(rt::defaultArtDir());
  rt::sounds().loadDir(rt::SoundLibrary::defaultDir());
  HairEngine::registerClasses();
}

/// A root that counts what the engine asks of it.
/// An engine of `clientId` on no stage, with only the layers its strands go in, its hair laid
/// out as the tuning says (or as `rows`).
inline std::shared_ptr<HairEngine> bareEngine(int clientId, std::vector<HairStyleRow> rows = {}) {
  loadGameArt();
  auto engine = std::make_shared<HairEngine>();
  auto clients = rt::MovieClip::create();
  clients->setName("_clients");
  for (const char* layer : {"_hairRootsContainer", "_hairBaseContainer", "_hairsContainer"}) {
    auto c = rt::Sprite::create();
    c->setName(layer);
    clients->addChild(c);
  }
  engine->addChild(clients);
  HairEngineTestAccess inside(*engine);
  inside.clientId() = clientId;
  inside.t() = std::make_unique<TuningData>(clientId);
  if (!rows.empty()) inside.t()->INITIAL_HAIR_STYLE = std::move(rows);
  inside.currentToolColor() = engine->tuning().INITIAL_HAIR_COLOR;
  engine->initHairs();
  return engine;
}

class StandInRoot : public GameRoot {
 public:
  int gameConsoles = 0, endConsoles = 0, quits = 0;
  void setupGameConsole() override { ++gameConsoles; }
  void setupEndConsole() override { ++endConsoles; }
  void onQuit() override { ++quits; }
};

struct EngineWorld {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<StandInRoot> root = std::make_shared<StandInRoot>();
  std::shared_ptr<HairEngine> engine;

  explicit EngineWorld(int client = 1, const char* name = "_gameEngine", uint64_t seed = 5) {
    rt::setTraceToStderr(false);
    loadGameArt();
    rt::Random::seed(seed);
    root->_ozzleAPI = makeGameFacade(*root);
    root->addChild(root->_ozzleAPI);
    root->_selectedClient = client;
    stage->addChild(root);
    engine = rt::symbols().create<HairEngine>("HairEngine");
    engine->setName(name);
    root->addChild(engine);
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  /// A stage point of head space.
  rt::Point stageOf(rt::Point head) const { return engine->clientsLayer("_hairsContainer")->localToGlobal(head); }
  rt::Point centreOf(const char* name) const {
    auto o = engine->getChildByName(name);
    rt::Rect r = o->getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void press(rt::Point p) {
    stage->queuePointerMove(p.x, p.y);
    stage->queuePointerDown(p.x, p.y);
    tick();
  }
  void release(rt::Point p) {
    stage->queuePointerUp(p.x, p.y);
    tick();
  }
  void click(rt::Point p) {
    press(p);
    release(p);
  }
  /// A stroke through stage points, one tick per point.
  void stroke(const std::vector<rt::Point>& points) {
    press(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
      stage->queuePointerMove(points[i].x, points[i].y);
      tick();
    }
    release(points.back());
  }
  /// The picked tool dragged across the head from left to right, with `frame` (which ticks)
  /// after each step and for 12 ticks after the release: the comb diagonally up through the
  /// crown, any other tool level through the lengths.
  void sweep(const std::string& tool, const std::function<void()>& frame) {
    const bool comb = tool == "comb";
    rt::Point start = stageOf({-260, comb ? -200.0 : 150.0});
    stage->queuePointerMove(start.x, start.y);
    stage->queuePointerDown(start.x, start.y);
    frame();
    for (double x = -240; x <= 260; x += 25) {
      rt::Point at = stageOf({x, comb ? -200 + 0.8 * (x + 260) : 150});
      stage->queuePointerMove(at.x, at.y);
      frame();
    }
    stage->queuePointerUp(stage->mouseX(), stage->mouseY());
    for (int i = 0; i < 12; ++i) frame();
  }
  std::shared_ptr<PaletteClip> tool(const std::string& type) const {
    for (const auto& c : engine->children())
      if (auto p = std::dynamic_pointer_cast<PaletteClip>(c); p && p->_type == type) return p;
    return nullptr;
  }
  void pick(const std::string& type) {
    auto t = tool(type);
    ASSERT_TRUE(t) << type;
    rt::Rect r = t->getBounds(nullptr);
    click({r.x + r.width / 2, r.y + r.height / 2});
    tick(16);  // past the pick lock
  }
};

}  // namespace testgame
