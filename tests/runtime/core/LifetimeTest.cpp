// Ownership across the tree: children outliving their parents or the stage, and the
// tree operations' error reports.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestUtil.h"

namespace {

using coretest::boxShape;
using coretest::boxSprite;

// Checks who keeps display objects alive and what their parent, stage and mask links report once
// the other side is gone. Inner braces end the life of a parent, stage or mask, and the checks
// after them run on the survivors or on weak pointers. The Tree cases cover the container
// operations: failing ones must throw and leave the tree as it was, while the stacking ones are
// chained, so each starts from the order the last one left.
TEST(Lifetime, ChildOutlivesItsParent) {
  auto kept = boxSprite("kept", 5, 5, 10, 10);
  {
    auto parent = rt::Sprite::create();
    parent->setPosition(100, 100);
    parent->addChild(kept);
  }
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(kept->parentRaw(), nullptr);
  kept->setX(7);  // walks up the (now gone) parents to mark them changed
  // The box stood at (5, 5) and setX moved it to x 7, so its origin maps to (7, 5); the dead
  // parent's (100, 100) must no longer be added.
  EXPECT_EQ(kept->localToGlobal({0, 0}), (rt::Point{7, 5}));
  auto other = rt::Sprite::create();
  other->addChild(kept);
  EXPECT_EQ(kept->parent(), other);
  EXPECT_EQ(other->numChildren(), 1);
}

TEST(Lifetime, ObjectsOutliveTheirStage) {
  auto kept = rt::Sprite::create();
  auto nested = rt::Sprite::create();
  kept->addChild(nested);
  {
    auto stage = rt::Stage::create();
    stage->addChild(kept);
    // Asserted while the stage lives, so the null results below show a link that was cut and not
    // one that was never made.
    ASSERT_EQ(nested->stage(), stage.get());
  }
  EXPECT_EQ(kept->stage(), nullptr);
  EXPECT_EQ(nested->stage(), nullptr);
  EXPECT_EQ(kept->parentRaw(), nullptr);
  nested->setAlpha(0.5);  // would tell the dead stage otherwise
  auto next = rt::Stage::create();
  next->addChild(kept);
  EXPECT_EQ(nested->stage(), next.get());
}

TEST(Lifetime, StageMadeWithMakeSharedIsItsOwnStage) {
  // Goes around Stage::create, so a stage reporting itself as its own stage must not depend on
  // that factory.
  auto stage = std::make_shared<rt::Stage>();
  auto child = rt::Sprite::create();
  stage->addChild(child);
  EXPECT_EQ(stage->stage(), stage.get());
  EXPECT_EQ(child->stage(), stage.get());
}

// Components build their children in their constructors, before anything owns them.
class SelfBuilding : public rt::MovieClip {
 public:
  std::shared_ptr<rt::Sprite> _bg = rt::Sprite::create();
  int heardAdded = 0;
  SelfBuilding() {
    _bg->setName("_bg");
    // The listener has to be in place before addChild, or the event that call sends would go
    // uncounted.
    _bg->addEventListener(rt::EventType::ADDED, [this](rt::Event&) { ++heardAdded; });
    // No shared_ptr owns this object while its constructor runs, so what parent() gives for the
    // child can only be checked once make_shared has returned.
    addChild(_bg);
    auto def = std::make_shared<rt::TimelineDef>();
    def->totalFrames = 2;
    rt::Placement p;
    p.name = "_inside";
    p.lastFrame = 2;
    p.make = [] { return rt::Sprite::create(); };
    def->placements = {p};
    // Makes the first frame's children at once, still inside the constructor: the test finds
    // _inside with no tick run.
    setTimeline(def);
    // Nothing here listens for this event; the call only has to get through while the object has
    // no owner.
    dispatchEvent("built");
  }
};

TEST(Lifetime, AMaskedTreeIsFreedWhateverMasksWhat) {
  // A mask may stand above, below or beside what it masks; none of it keeps the tree alive.
  struct Case {
    const char* what;
    bool maskIsAncestor;
  };
  for (const Case& c : {Case{"the parent masks its child", true}, Case{"a sibling masks", false}}) {
    std::weak_ptr<rt::DisplayObject> maskedSeen, maskSeen;
    {
      auto parent = rt::Sprite::create();
      auto masked = boxSprite("masked", 0, 0, 10, 10);
      auto sibling = boxSprite("sibling", 0, 0, 5, 5);
      parent->addChild(masked);
      parent->addChild(sibling);
      std::shared_ptr<rt::DisplayObject> mask = c.maskIsAncestor ? std::shared_ptr<rt::DisplayObject>(parent) : sibling;
      masked->setMask(mask);
      EXPECT_EQ(masked->mask(), mask) << c.what;
      EXPECT_TRUE(mask->isMask()) << c.what;
      // Weak pointers watch without owning. When the parent is the mask, it owns the masked child,
      // so a strong link from the child back to its mask would close a cycle and neither pointer
      // would expire.
      maskedSeen = masked;
      maskSeen = mask;
    }
    EXPECT_TRUE(maskedSeen.expired()) << c.what;
    EXPECT_TRUE(maskSeen.expired()) << c.what;
  }
}

TEST(Lifetime, AMaskThatDiesStopsMasking) {
  auto masked = boxSprite("masked", 0, 0, 10, 10);
  {
    auto mask = boxShape("mask", 0, 0, 2, 2);
    masked->setMask(mask);
  }
  EXPECT_EQ(masked->mask(), nullptr);
  // The mask covered only the 2 by 2 corner, so (8, 8), inside the 10 by 10 box, would be missed
  // if the dead mask still clipped.
  EXPECT_TRUE(masked->hitTestPoint(8, 8, true));
}

TEST(Lifetime, ConstructorsMayAddChildrenAndSetTimelines) {
  auto stage = rt::Stage::create();
  auto c = std::make_shared<SelfBuilding>();
  EXPECT_EQ(c->heardAdded, 1);
  EXPECT_EQ(c->_bg->parent(), c);
  ASSERT_TRUE(c->getChildByName("_inside"));
  EXPECT_EQ(c->getChildByName("_inside")->parent(), c);
  stage->addChild(c);
  EXPECT_EQ(c->_bg->stage(), stage.get());
  stage->tick();
  // One tick takes the two-frame timeline from frame 1 to 2, so a timeline set in a constructor
  // plays like any other.
  EXPECT_EQ(c->currentFrame(), 2);
}

TEST(Tree, BadOperationsThrowWithoutChangingTheTree) {
  auto parent = rt::Sprite::create(), child = rt::Sprite::create(), stranger = rt::Sprite::create();
  parent->setName("parent");
  stranger->setName("stranger");
  parent->addChild(child);
  struct Case {
    const char* what;
    std::function<void()> op;
  };
  const std::vector<Case> cases = {
      {"null child", [&] { parent->addChild(nullptr); }},
      {"itself", [&] { parent->addChild(parent); }},
      {"its own ancestor", [&] { child->addChild(parent); }},
      {"remove a stranger", [&] { parent->removeChild(stranger); }},
      {"remove at a bad index", [&] { parent->removeChildAt(3); }},
      {"child at a bad index", [&] { parent->getChildAt(-1); }},
      {"set index out of range", [&] { parent->setChildIndex(child, 5); }},
      {"set index of a stranger", [&] { parent->setChildIndex(stranger, 0); }},
  };
  // The cases share one tree, so a half-applied operation would also spoil the start of the next
  // case. The indexes 3, -1 and 5 all miss the single child's slot, 0.
  for (const auto& c : cases) {
    EXPECT_ANY_THROW(c.op()) << c.what;
    EXPECT_EQ(parent->numChildren(), 1) << c.what;
    EXPECT_EQ(child->parent(), parent) << c.what;
  }
}

TEST(Tree, StackingOperations) {
  auto p = rt::Sprite::create();
  std::vector<std::shared_ptr<rt::Sprite>> kids;
  for (const char* n : {"a", "b", "c"}) {
    kids.push_back(rt::Sprite::create());
    kids.back()->setName(n);
    p->addChild(kids.back());
  }
  auto names = [&] {
    std::string s;
    for (const auto& c : p->children()) s += c->name();
    return s;
  };
  struct Step {
    std::function<void()> op;
    const char* expected;
  };
  // With a, b, c as kids 0, 1, 2: c moved to 0 gives cab, back to 2 gives abc, swapping a and c
  // gives cba, adding c again moves it to the end for bac, index 99 is cut to the end for acb, and
  // dropping index 0 leaves cb.
  const std::vector<Step> steps = {
      {[&] { p->addChildAt(kids[2], 0); }, "cab"},         {[&] { p->setChildIndex(kids[2], 2); }, "abc"},
      {[&] { p->swapChildren(kids[0], kids[2]); }, "cba"}, {[&] { p->addChild(kids[2]); }, "bac"},
      {[&] { p->addChildAt(kids[1], 99); }, "acb"},        {[&] { p->removeChildAt(0); }, "cb"},
  };
  for (const auto& s : steps) {
    s.op();
    EXPECT_EQ(names(), s.expected);
  }
  EXPECT_EQ(p->getChildIndex(kids[1].get()), 1);
  EXPECT_EQ(p->getChildByName("c"), kids[2]);
  EXPECT_EQ(p->getChildByName("a"), nullptr);
}

TEST(Tree, MovingToAnotherParentLeavesTheOldOne) {
  auto a = rt::Sprite::create(), b = rt::Sprite::create(), c = rt::Sprite::create();
  a->addChild(c);
  // There is no removeChild first: adding to b must itself take c out of a.
  b->addChild(c);
  EXPECT_EQ(a->numChildren(), 0);
  EXPECT_EQ(c->parent(), b);
  EXPECT_TRUE(b->contains(c.get()));
  EXPECT_FALSE(a->contains(c.get()));
}

TEST(Tree, FindPathFollowsDottedNames) {
  auto root = rt::Sprite::create(), content = rt::Sprite::create(), title = rt::Sprite::create();
  content->setName("_content");
  title->setName("_titleTXT");
  content->addChild(title);
  root->addChild(content);
  EXPECT_EQ(rt::findPath(*root, "_content._titleTXT"), title);
  EXPECT_EQ(rt::findPath(*root, "_content._missing"), nullptr);
  // The path goes one name past title, which has no children; the result must be null and not the
  // deepest object found.
  EXPECT_EQ(rt::findPath(*root, "_content._titleTXT.deeper"), nullptr);
}

}  // namespace
