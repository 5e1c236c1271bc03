// The engine's state in the tree dump: what it holds, that it follows play, and that the
// runtime's dump keeps working around the game's extension.
#include <cmath>

#include "ToolsFixture.h"
#include "game/EngineStateDump.h"
#include "kit/utils/Geometry.h"
#include "runtime/shell/TreeDump.h"

using toolstest::ToolsTest;

namespace {

using Json = nlohmann::ordered_json;

double r3(double v) { return std::round(v * 1000.0) / 1000.0; }

class EngineStateDumpTest : public ToolsTest {
 protected:
  // The base fixture runs first, then the engine's extension goes into the tree dump; without it
  // `state()` would find no "engine" key.
  void SetUp() override {
    ToolsTest::SetUp();
    EngineStateDump::install();
  }
  // A dump without the key fails the test but still yields an empty object, so later lookups in
  // the caller give null instead of throwing.
  Json state() const {
    Json doc = rt::dumpTree(*stage);
    EXPECT_TRUE(doc.contains("engine"));
    return doc.value("engine", Json::object());
  }
  /// A head-space point where at least two strands cross, clear of the palettes.
  rt::Point crossingPoint() const {
    for (double y = -200; y <= 330; y += 7)
      for (double x = -300; x <= 240; x += 7) {
        rt::Point s = toStage({x, y});
        // The limits are in stage pixels, hence the conversion first: a point at stage x 100 is
        // passed over however many strands cross there.
        if (s.x < 110 || s.x > 550 || s.y < 70 || s.y > 450) continue;
        int n = 0;
        // Counts the strands that come within 5 of the grid point. The scan goes row by row from
        // the top, and the first point with two of them is returned.
        for (const auto& h : engine->hairsData())
          n += Geometry::lineIntersectsCircle(h->_startPoint, h->_endPoint, {x, y}, 5);
        if (n >= 2) return {x, y};
      }
    ADD_FAILURE() << "no crossing point";
    return {};
  }
};

TEST_F(EngineStateDumpTest, StrandsAreDumpedInTheEnginesOrderWithTheirState) {
  Json s = state();
  EXPECT_EQ(s["client"], 1);
  EXPECT_EQ(s["scene"], 1);
  EXPECT_EQ(s["tool"], "none");
  EXPECT_EQ(s["toolColor"], engine->currentToolColor());
  EXPECT_EQ(s["undo"], 0);
  EXPECT_EQ(s["inAction"], false);
  EXPECT_EQ(s["moodDistance"], engine->moodDistance());
  ASSERT_EQ(s["strands"].size(), engine->hairsData().size());
  // The dump's strands are matched with the engine's by index, so a dump in another order fails at
  // the first id.
  for (size_t i = 0; i < engine->hairsData().size(); ++i) {
    const auto& h = *engine->hairsData()[i];
    const Json& d = s["strands"][i];
    SCOPED_TRACE(i);
    EXPECT_EQ(d["id"], h._id);
    EXPECT_EQ(d["root"], Json::array({r3(h._startPoint.x), r3(h._startPoint.y)}));
    EXPECT_EQ(d["tip"], Json::array({r3(h._endPoint.x), r3(h._endPoint.y)}));
    EXPECT_EQ(d["rotation"], r3(h._rotation));
    EXPECT_EQ(d["length"], r3(h._length));
    EXPECT_EQ(d["color"], h._color);
    EXPECT_EQ(d["style"], h._style);
    EXPECT_EQ(d["variation"], h._variation);
    EXPECT_EQ(d["direction"], h._direction);
    // No ribbon has been placed yet, so no strand may count one.
    EXPECT_EQ(d["ribbons"], 0);
  }
  EXPECT_EQ(s["ribbons"], Json::array());
}

TEST_F(EngineStateDumpTest, ACutShowsAsShorterStrandsAndAnUndoStepThatUndoTakesBack) {
  const Json before = state()["strands"];
  pick("scissors");
  EXPECT_EQ(state()["tool"], "scissors");
  press({-320, 200});
  for (double x = -300; x <= 320; x += 20) moveTo({x, 200});
  // Read before the release, while the stroke is still under way.
  EXPECT_EQ(state()["inAction"], true);
  release();
  Json after = state();
  EXPECT_EQ(after["inAction"], false);
  EXPECT_EQ(after["undo"], 1);
  int shorter = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    // A strand the stroke missed keeps its length, so equality is allowed here. Together with
    // this, each difference counted below must be a shortening.
    EXPECT_LE(after["strands"][i]["length"].get<double>(), before[i]["length"].get<double>());
    shorter += after["strands"][i]["length"] != before[i]["length"];
  }
  EXPECT_GT(shorter, 0);
  engine->undo();
  Json undone = state();
  EXPECT_EQ(undone["undo"], 0);
  // Compares by index with the first dump, so the undo has to bring back both the lengths and the
  // strands' order.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(undone["strands"][i]["length"], before[i]["length"]) << i;
}

TEST_F(EngineStateDumpTest, ARibbonNamesItsPointAndTheStrandItIsStuckTo) {
  // The ribbons are picked in scene 2, so the engine moves on before the pick.
  engine->gotoNextScene();
  pick("ribbons");
  // With two or more strands in reach, the checks below show that the ribbon is tied to one of
  // them and not to its neighbours as well.
  const rt::Point at = crossingPoint();
  press(at);
  release();
  ASSERT_EQ(engine->ribbonsData().size(), 1u);
  const auto& ribbon = *engine->ribbonsData().front();
  ASSERT_TRUE(ribbon._hairId);
  Json s = state();
  EXPECT_EQ(s["scene"], 2);
  ASSERT_EQ(s["ribbons"].size(), 1u);
  EXPECT_EQ(s["ribbons"][0]["point"], Json::array({r3(ribbon._point.x), r3(ribbon._point.y)}));
  EXPECT_EQ(s["ribbons"][0]["stuckTo"], *ribbon._hairId);
  // The strand named by "stuckTo" counts one ribbon and the others none.
  for (const auto& d : s["strands"]) EXPECT_EQ(d["ribbons"], d["id"] == *ribbon._hairId ? 1 : 0);
}

TEST_F(EngineStateDumpTest, NoEngineKeyWithoutAPlayEngineOnTheStage) {
  engine->setName("_previewEngine");
  EXPECT_FALSE(rt::dumpTree(*stage).contains("engine"));
  // The name is put back so that only the removal from the root can explain the missing key in the
  // second half.
  engine->setName("_gameEngine");
  root->removeChild(engine);
  EXPECT_FALSE(rt::dumpTree(*stage).contains("engine"));
  EXPECT_EQ(EngineStateDump::findPlayEngine(*stage), nullptr);
}

TEST_F(EngineStateDumpTest, TheTreeDumpSurvivesAFailingExtensionAndLosesItWhenCleared) {
  // This replaces the extension that `SetUp` installed, so `install()` has to run again before the
  // last dump can hold the engine.
  rt::setTreeDumpExtension([](Json&, const rt::Stage&) { throw std::runtime_error("broken"); });
  Json doc = rt::dumpTree(*stage);
  EXPECT_TRUE(doc.contains("tree"));
  EXPECT_FALSE(doc.contains("engine"));
  rt::setTreeDumpExtension({});
  EXPECT_FALSE(rt::dumpTree(*stage).contains("engine"));
  EngineStateDump::install();
  Json again = rt::dumpTree(*stage);
  // Later keys only: the runtime's keys keep their order, then the engine and the device.
  std::vector<std::string> keys;
  for (const auto& [k, v] : again.items()) keys.push_back(k);
  // The ordered JSON type iterates keys as they were inserted, which makes their order testable.
  EXPECT_EQ(keys, (std::vector<std::string>{"tick", "stage", "tree", "engine", "device"}));
}

}  // namespace
