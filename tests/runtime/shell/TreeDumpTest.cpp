// The tree dump's documented shape, which other suites and tools read.
#include <gtest/gtest.h>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/shell/TreeDump.h"

namespace {

using json = nlohmann::ordered_json;

/// A clip that shows an extra field in dumps, as game classes do.
class ToolClip : public rt::MovieClip {
 public:
  // The returned pair appears under the node's "fields" key. The class does not change the name it
  // is dumped under, which stays "MovieClip".
  std::map<std::string, std::string> dumpFields() const override { return {{"_type", "comb"}}; }
};

// A stage with one clip that holds a shape and a hidden text field. The members stay reachable, so
// a test can change the tree after it is built and before it is dumped.
struct SmallTree {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<ToolClip> clip = std::make_shared<ToolClip>();
  std::shared_ptr<rt::Shape> box = rt::Shape::create();
  std::shared_ptr<rt::TextField> field = rt::TextField::create();

  SmallTree() {
    auto def = std::make_shared<rt::TimelineDef>();
    def->totalFrames = 5;
    // Frames count from 1. Frame 4 has no label of its own, so a clip stopped there falls back to
    // "busy" from frame 3.
    def->labels = {{"idle", 1}, {"busy", 3}};
    clip->setName("_tool");
    clip->setTimeline(def);
    clip->setPosition(100, 50);
    // One half is exact in binary, so the dump can be compared without a tolerance.
    clip->setAlpha(0.5);
    box->setName("_box");
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(0, 0, 20, 10);
    box->graphics().endFill();
    box->setPosition(5, 5);
    field->setName("_txt");
    field->setText("Hello");
    field->setBoxSize(60, 20);
    field->setPosition(0, 100);
    // A hidden child is still dumped, with "visible" set to false.
    field->setVisible(false);
    clip->addChild(box);
    clip->addChild(field);
    stage->addChild(clip);
  }
};

// The keys are compared as a list, so their order counts as well; ordered_json keeps them as they
// were inserted, where plain json would sort them.
TEST(TreeDump, TopLevelHoldsTickStageAndTree) {
  SmallTree t;
  t.stage->tick();
  t.stage->tick();
  json doc = rt::dumpTree(*t.stage);
  std::vector<std::string> keys;
  for (const auto& [k, v] : doc.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"tick", "stage", "tree"}));
  EXPECT_EQ(doc["tick"], 2);
  EXPECT_EQ(doc["stage"], json({{"width", 720}, {"height", 480}}));
  EXPECT_EQ(doc["tree"]["class"], "Stage");
  // Stops the test if the clip is missing or has company, since the tree is built with just that
  // one child.
  ASSERT_EQ(doc["tree"]["children"].size(), 1u);
}

TEST(TreeDump, NodesCarryTheDocumentedKeys) {
  SmallTree t;
  t.clip->gotoAndStop(4);
  // The document is a temporary, so the node is copied out of it; a reference would dangle after
  // this statement.
  json clip = rt::dumpTree(*t.stage)["tree"]["children"][0];
  std::vector<std::string> keys;
  for (const auto& [k, v] : clip.items()) keys.push_back(k);
  // There is no "text" key for a clip; only the text field's node is expected to have one.
  EXPECT_EQ(keys, (std::vector<std::string>{"class", "name", "frame", "label", "visible", "alpha", "bounds", "fields",
                                            "children"}));
  EXPECT_EQ(clip["class"], "MovieClip");
  EXPECT_EQ(clip["name"], "_tool");
  EXPECT_EQ(clip["frame"], 4);
  EXPECT_EQ(clip["label"], "busy");  // the nearest label at or before the frame
  EXPECT_EQ(clip["visible"], true);
  EXPECT_EQ(clip["alpha"], 0.5);
  EXPECT_EQ(clip["fields"], json({{"_type", "comb"}}));

  ASSERT_EQ(clip["children"].size(), 2u);
  // Children come in the order they were added, the shape first and the field second.
  const json& box = clip["children"][0];
  EXPECT_EQ(box["class"], "Shape");
  EXPECT_EQ(box["name"], "_box");
  // A node without frames keeps the "frame" and "label" keys and sets them to null, so a reader
  // can rely on their being there.
  EXPECT_TRUE(box["frame"].is_null());
  EXPECT_TRUE(box["label"].is_null());
  EXPECT_FALSE(box.contains("text"));
  EXPECT_EQ(box["fields"], json::object());
  EXPECT_EQ(box["children"], json::array());
  // Stage space: the clip's offset added to the shape's.
  EXPECT_EQ(box["bounds"], json({105, 55, 20, 10}));

  const json& field = clip["children"][1];
  EXPECT_EQ(field["class"], "TextField");
  EXPECT_EQ(field["text"], "Hello");
  EXPECT_EQ(field["visible"], false);
  EXPECT_FALSE(field["fields"].contains("text"));  // the text has its own key
  EXPECT_TRUE(field["frame"].is_null());
}

// dumpNode gives one node without the tick and stage around it. A clip with no timeline still
// reports frame 1, and with nothing drawn its bounds are four zeros rather than null.
TEST(TreeDump, AClipWithoutLabelsHasANullLabelAndEmptyObjectsHaveZeroBounds) {
  auto stage = rt::Stage::create();
  auto clip = rt::MovieClip::create();
  stage->addChild(clip);
  json node = rt::dumpNode(*clip);
  EXPECT_EQ(node["frame"], 1);
  EXPECT_TRUE(node["label"].is_null());
  EXPECT_EQ(node["bounds"], json({0, 0, 0, 0}));
}

// One third becomes 0.333 and 0.123456 becomes 0.123. The y of -0.0001 is a tenth of a thousandth
// and rounds to zero, where a negative zero would compare equal too.
TEST(TreeDump, NumbersAreRoundedToThousandths) {
  auto stage = rt::Stage::create();
  auto s = rt::Shape::create();
  s->graphics().beginFill(0);
  s->graphics().drawRect(0, 0, 10, 10);
  s->setPosition(1.0 / 3.0, -0.0001);
  s->setAlpha(0.123456);
  stage->addChild(s);
  json node = rt::dumpNode(*s);
  EXPECT_EQ(node["bounds"], json({0.333, 0.0, 10.0, 10.0}));
  EXPECT_EQ(node["alpha"], 0.123);
}

}  // namespace
