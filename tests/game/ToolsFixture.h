#pragma once
// A play-role hair engine on a stage, under a root clip with a facade, built from the game's
// artwork, with helpers that speak head space (the local space of `_hairsContainer`).
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "StandInSettingsArt.h"
#include "game/GameFacade.h"
#include "game/GameRoot.h"
#include "game/HairEngine.h"
#include "game/HairEngineTestAccess.h"
#include "kit/OzzleAPI.h"
#include "kit/utils/Geometry.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"

namespace toolstest {

class TestGameRoot : public GameRoot {
 public:
  void setupGameConsole() override {}
  void setupEndConsole() override {}
  void onQuit() override {}
};

/// The engine in play, with helpers that speak head space.
class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setTraceToStderr(false);
    testgame::registerStandInSettingsArt();
    rt::loadArtLibrary(rt::defaultArtDir());
    rt::sounds().loadDir(rt::SoundLibrary::defaultDir());
    HairEngine::registerClasses();
    rt::Random::seed(seed());
    root = std::make_shared<TestGameRoot>();
    root->_ozzleAPI = makeGameFacade(*root);
    root->addChild(root->_ozzleAPI);
    root->_selectedClient = clientId();
    stage->addChild(root);
    engine = rt::symbols().create<HairEngine>("HairEngine");
    engine->setName("_gameEngine");
    root->addChild(engine);
    rt::sounds().forgetStartedChannels();
  }
  void TearDown() override { stage->removeChild(root); }
  virtual uint64_t seed() const { return 7; }
  virtual int clientId() const { return 1; }

  std::shared_ptr<rt::DisplayObjectContainer> layer(const char* name) const { return engine->clientsLayer(name); }
  rt::Point toStage(const rt::Point& head) const { return layer("_hairsContainer")->localToGlobal(head); }
  void ticks(int n = 1) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  void moveTo(const rt::Point& head) {
    rt::Point s = toStage(head);
    stage->queuePointerMove(s.x, s.y);
    ticks();
  }
  void press(const rt::Point& head) {
    rt::Point s = toStage(head);
    stage->queuePointerMove(s.x, s.y);
    stage->queuePointerDown(s.x, s.y);
    ticks();
  }
  void release() {
    stage->queuePointerUp(stage->mouseX(), stage->mouseY());
    ticks();
  }
  /// Clicks a palette clip by tool name ("color": the swatch of that index) and waits out the lock.
  void pick(const std::string& tool, size_t swatch = 0) {
    size_t seen = 0;
    for (const auto& kid : engine->children()) {
      auto clip = std::dynamic_pointer_cast<PaletteClip>(kid);
      if (!clip || clip->_type != tool) continue;
      if (tool == "color" && seen++ != swatch) continue;
      rt::Rect r = clip->getBounds(nullptr);
      stage->queuePointerMove(r.x + r.width / 2, r.y + r.height / 2);
      stage->queuePointerDown(r.x + r.width / 2, r.y + r.height / 2);
      stage->queuePointerUp(r.x + r.width / 2, r.y + r.height / 2);
      ticks(16);
      ASSERT_EQ(engine->currentTool(), tool);
      return;
    }
    FAIL() << "no palette clip for " << tool;
  }
  /// Sound starts since the last call, by id without the version number.
  std::map<std::string, int> takeSounds() {
    std::map<std::string, int> out;
    for (std::string id : rt::sounds().startedIds()) {
      if (id.rfind("s_client", 0) != 0)
        while (!id.empty() && std::isdigit(static_cast<unsigned char>(id.back()))) id.pop_back();
      out[id]++;
    }
    rt::sounds().forgetStartedChannels();
    return out;
  }
  std::vector<std::shared_ptr<HairObject>> strandsUnderSquare(const rt::Point& p, double half) const {
    std::vector<std::shared_ptr<HairObject>> out;
    for (const auto& h : engine->hairsData())
      if (Geometry::lineIntersectsSquare(h->_startPoint, h->_endPoint, p, half)) out.push_back(h);
    return out;
  }
  /// Turns a strand to an angle, as the tools do, and runs both passes.
  void setStrand(HairObject& h, double rotation, std::optional<double> length = std::nullopt) {
    if (length) h._length = *length;
    h._rotation = rotation;
    h._endPoint = Geometry::getPolarPoint(h._startPoint, h._length, rotation);
    h._endlessPoint = Geometry::getPolarPoint(h._startPoint, 400, rotation);
    for (const auto& s : engine->hairsData())
      if (s.get() == &h) {
        engine->updateHairGfx({s});
        engine->updateHairDepth({s});
      }
  }

  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<TestGameRoot> root;
  std::shared_ptr<HairEngine> engine;
};

}  // namespace toolstest
