// What the stage records for the renderer: changed objects and rectangles left behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "CoreTestUtil.h"
#include "runtime/display/Bitmap.h"

namespace {

using coretest::boxSprite;

// A stage with one 20 by 20 box on it, its records already emptied, so that whatever the stage
// reports afterwards was caused by the test.
struct Clean {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> obj = boxSprite("obj", 10, 10, 20, 20);
  Clean() {
    stage->addChild(obj);
    settle();
  }
  // The two take calls are made for their side effect of emptying the lists. Adding an object to
  // the stage is itself a change, so tests call this again after their own setup.
  void settle() {
    stage->clearAllDirty();
    stage->takeDirtyObjects();
    stage->takeDirtyRects();
  }
  // Asking empties the stage's list, so a second call without a new change answers false. The
  // entries are weak pointers, and one whose object has died locks to null and does not match.
  bool objIsDirty() {
    for (auto& w : stage->takeDirtyObjects())
      if (w.lock() == obj) return true;
    return false;
  }
};

TEST(DirtyTracking, ChangesMarkTheObjectAndSameValuesDoNot) {
  struct Case {
    const char* what;
    std::function<void(rt::DisplayObject&)> change;
  };
  rt::ColorTransform tint{0, 0, 0, 1, 0x75, 0x4c, 0x1a, 0};
  const std::vector<Case> cases = {
      {"x", [](rt::DisplayObject& o) { o.setX(55); }},
      {"y", [](rt::DisplayObject& o) { o.setY(55); }},
      {"scaleX", [](rt::DisplayObject& o) { o.setScaleX(2); }},
      {"scaleY", [](rt::DisplayObject& o) { o.setScaleY(2); }},
      {"rotation", [](rt::DisplayObject& o) { o.setRotation(30); }},
      {"alpha", [](rt::DisplayObject& o) { o.setAlpha(0.5); }},
      {"visible", [](rt::DisplayObject& o) { o.setVisible(false); }},
      {"colour transform", [tint](rt::DisplayObject& o) { o.setColorTransform(tint); }},
      {"filters", [](rt::DisplayObject& o) { o.setFilters({rt::DropShadowFilter{}}); }},
      {"blend mode", [](rt::DisplayObject& o) { o.setBlendMode(rt::BlendMode::Erase); }},
      {"bitmap caching", [](rt::DisplayObject& o) { o.setCacheAsBitmap(true); }},
      {"width", [](rt::DisplayObject& o) { o.setWidth(80); }},
      {"graphics", [](rt::DisplayObject& o) { o.graphics().clear(); }},
  };
  // Each row gets its own stage and box, so no change starts from a state that an earlier row
  // left.
  for (const auto& c : cases) {
    Clean s;
    c.change(*s.obj);
    // This has to be asked before objIsDirty(), which takes the list away.
    EXPECT_TRUE(s.stage->hasChanges()) << c.what;
    EXPECT_TRUE(s.objIsDirty()) << c.what;
    s.settle();
    if (std::string(c.what) == "graphics") continue;  // clearing graphics is always a change
    // The lambda builds its value again, so equality has to be judged by content: the filters row
    // passes a new list with a new shadow, and it must still count as unchanged.
    c.change(*s.obj);
    EXPECT_FALSE(s.stage->hasChanges()) << c.what << " set again to the same value";
  }
}

TEST(DirtyTracking, OffStageChangesReachNoStage) {
  Clean s;
  auto loose = boxSprite("loose", 0, 0, 5, 5);
  loose->setX(40);
  EXPECT_FALSE(s.stage->hasChanges());
  // Changes made while off stage are not lost to the renderer, because joining the stage is
  // reported as a change of its own.
  s.stage->addChild(loose);
  EXPECT_TRUE(s.stage->hasChanges());
}

TEST(DirtyTracking, ManyChangesToOneObjectAreOneEntry) {
  Clean s;
  s.obj->setX(1);
  s.obj->setY(2);
  s.obj->setRotation(3);
  // A strand redrawn every tick: thousands of drawing calls on one object.
  auto& g = s.obj->graphics();
  g.clear();
  g.lineStyle(2, 0);
  g.moveTo(0, 0);
  for (int i = 0; i < 5000; ++i) g.lineTo(i, i % 7);
  EXPECT_FALSE(s.stage->allDirty()) << "one busy object must not force a full redraw";
  EXPECT_EQ(s.stage->takeDirtyObjects().size(), 1u);
  // Taking the list must also reset the object's own mark. If the mark stayed set, this change
  // would be taken for one already listed and the renderer would miss it.
  s.obj->setX(9);
  EXPECT_EQ(s.stage->takeDirtyObjects().size(), 1u) << "marked again after the renderer took the list";
}

TEST(DirtyTracking, ChildChangeBumpsEveryAncestorsVersion) {
  Clean s;
  auto child = boxSprite("child", 0, 0, 5, 5);
  s.obj->addChild(child);
  // The versions are read after addChild, so that only the alpha change can account for a rise.
  // The name siblingBefore holds the child's own version.
  uint64_t parentBefore = s.obj->subtreeVersion(), stageBefore = s.stage->subtreeVersion();
  uint64_t siblingBefore = child->subtreeVersion();
  child->setAlpha(0.3);
  EXPECT_GT(s.obj->subtreeVersion(), parentBefore);
  EXPECT_GT(s.stage->subtreeVersion(), stageBefore);
  EXPECT_GT(child->subtreeVersion(), siblingBefore);
}

TEST(DirtyTracking, ObserversHearOfObjectsLeavingTheStageAndDying) {
  // What the renderer's table does with it: rectangles where the objects it drew were.
  struct Table : rt::DisplayObserver {
    std::map<const rt::DisplayObject*, rt::Rect> drawn;
    std::vector<const rt::DisplayObject*> died;
    // The stage comes in as an argument because the object's own stage() is already null when this
    // is called.
    void objectLeftStage(const rt::DisplayObject& o, rt::Stage& stage) override {
      EXPECT_EQ(o.stage(), nullptr);
      if (auto it = drawn.find(&o); it != drawn.end()) stage.addDirtyRect(it->second);
    }
    // Only the address is used here, as a key. Erasing it matters because a later object could be
    // given the same address and would inherit a stale rectangle.
    void objectDestroyed(const rt::DisplayObject& o) override {
      drawn.erase(&o);
      died.push_back(&o);
    }
  } table;
  Clean s;
  auto drawn = boxSprite("drawn", 100, 100, 20, 20);
  auto neverDrawn = boxSprite("fresh", 300, 300, 20, 20);
  s.stage->addChild(drawn);
  s.stage->addChild(neverDrawn);
  drawn->addObserver(&table);
  // The second registration is deliberate: the list of deaths below must hold the address once, so
  // adding the same observer twice has to count as one.
  drawn->addObserver(&table);
  table.drawn[drawn.get()] = {100, 100, 20, 20};
  s.settle();
  s.stage->removeChild(drawn);
  s.stage->removeChild(neverDrawn);
  auto rects = s.stage->takeDirtyRects();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (rt::Rect{100, 100, 20, 20}));

  // Kept for comparison only; it is not dereferenced after the reset below, which drops the last
  // owner now that the stage has let go.
  const rt::DisplayObject* address = drawn.get();
  drawn.reset();
  EXPECT_EQ(table.died, (std::vector<const rt::DisplayObject*>{address}));
  EXPECT_TRUE(table.drawn.empty());
  neverDrawn->addObserver(&table);
  // With the observer removed, this sprite's death goes unheard and the count stays at 1.
  neverDrawn->removeObserver(&table);
  neverDrawn.reset();
  EXPECT_EQ(table.died.size(), 1u);
}

TEST(DirtyTracking, BitmapRedrawsWhenItsPixelsChange) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<rt::Bitmap>(std::shared_ptr<rt::BitmapData>)> make;
  };
  // make_shared runs the constructor alone, without the create() factory, so following the data's
  // changes must not depend on which way the bitmap was made.
  const std::vector<Case> cases = {
      {"made by create", [](auto d) { return rt::Bitmap::create(d); }},
      {"made by make_shared", [](auto d) { return std::make_shared<rt::Bitmap>(d); }},
      {"data set later",
       [](auto d) {
         auto b = rt::Bitmap::create();
         b->setBitmapData(d);
         return b;
       }},
  };
  for (const auto& c : cases) {
    Clean s;
    auto data = rt::BitmapData::create(40, 40, true, 0);
    auto bmp = c.make(data);
    bmp->setPosition(100, 50);
    bmp->setScale(2);
    s.stage->addChild(bmp);
    s.settle();
    const uint64_t version = bmp->subtreeVersion();
    // At scale 2 and position (100, 50), pixel (1, 3) covers x 102 to 104 and y 56 to 58, with
    // (103, 57) at its centre. The area limit of 36 leaves room for a small margin but not for the
    // whole bitmap, which is 80 by 80 on the stage.
    data->setPixel32(1, 3, 0xFFFFFFFF);
    EXPECT_GT(bmp->subtreeVersion(), version) << c.what;
    // The changed pixel's place on the stage, not the whole bitmap.
    auto rects = s.stage->takeDirtyRects();
    ASSERT_EQ(rects.size(), 1u) << c.what;
    EXPECT_TRUE(rects[0].contains(103, 57)) << c.what;
    EXPECT_LE(rects[0].width * rects[0].height, 6.0 * 6.0) << c.what;
  }
}

TEST(DirtyTracking, ABitmapEditRedrawsTheWholeBitmapWhereAPartCannotBeTold) {
  struct Case {
    const char* what;
    std::function<void(rt::Sprite& parent, rt::Bitmap& bmp)> setUp;
    bool objectDirty;  // else nothing at all: hidden
  };
  const std::vector<Case> cases = {
      {"in a cached picture", [](rt::Sprite& p, rt::Bitmap&) { p.setCacheAsBitmap(true); }, true},
      {"with a shadow", [](rt::Sprite&, rt::Bitmap& b) { b.setFilters({rt::DropShadowFilter{}}); }, true},
      {"in a nine-slice grid",
       [](rt::Sprite& p, rt::Bitmap&) {
         p.setScale9Grid(rt::Rect{5, 5, 10, 10});
       },
       true},
      {"a mask", [](rt::Sprite& p, rt::Bitmap& b) { p.setMask(b.shared_from_this()); }, true},
      {"hidden", [](rt::Sprite& p, rt::Bitmap&) { p.setVisible(false); }, false},
  };
  for (const auto& c : cases) {
    Clean s;
    auto data = rt::BitmapData::create(20, 20, true, 0);
    auto bmp = rt::Bitmap::create(data);
    s.obj->addChild(bmp);
    c.setUp(*s.obj, *bmp);
    // Setting up the row marks objects too, so the records are emptied to leave the pixel edit
    // alone.
    s.settle();
    data->fillRect({2, 2, 3, 3}, 0xFF000000);
    // A rectangle the size of the edit would be too small in these cases; a shadow, for instance,
    // also changes outside the edited pixels.
    EXPECT_TRUE(s.stage->takeDirtyRects().empty()) << c.what;
    bool bmpDirty = false;
    // The whole list is searched, as the edit may mark other objects besides the bitmap.
    for (auto& w : s.stage->takeDirtyObjects()) bmpDirty |= w.lock() == bmp;
    EXPECT_EQ(bmpDirty, c.objectDirty) << c.what;
  }
}

// A buffer knows where it may hold anything: the renderer draws nothing of it elsewhere.
TEST(DirtyTracking, ABitmapKnowsWhereItMayHoldAnything) {
  struct Case {
    const char* what;
    bool transparent;
    uint32_t fill;
    std::function<void(rt::BitmapData&)> edit;
    rt::Rect painted;
  };
  const rt::Rect whole{0, 0, 20, 10};
  // Alpha decides, not colour: 0x00FFFFFF is white but clear, so nothing is painted, while an
  // opaque buffer counts as painted even when filled with 0. A call to touch() does not say which
  // pixels were written, so the whole area has to be assumed.
  const std::vector<Case> cases = {
      {"made clear", true, 0x00FFFFFF, [](rt::BitmapData&) {}, {}},
      {"made filled", true, 0x80FF0000, [](rt::BitmapData&) {}, whole},
      {"made opaque from a clear colour", false, 0, [](rt::BitmapData&) {}, whole},
      {"a rectangle filled",
       true,
       0,
       [](rt::BitmapData& d) {
         d.fillRect({2, 3, 4, 2}, 0xFF000000);
       },
       {2, 3, 4, 2}},
      {"two pixels set",
       true,
       0,
       [](rt::BitmapData& d) {
         // One rectangle is kept for both pixels: x from 1 to 6 and y from 1 to 8 give {1, 1, 5,
         // 7}, including the untouched pixels between.
         d.setPixel32(1, 1, 0xFF00FF00);
         d.setPixel32(5, 7, 0xFF00FF00);
       },
       {1, 1, 5, 7}},
      {"cleared over all that was painted",
       true,
       0,
       [](rt::BitmapData& d) {
         d.fillRect({2, 3, 4, 2}, 0xFF000000);
         // The cleared area covers all of {2, 3, 4, 2}, so the record can go back to empty.
         d.fillRect({0, 0, 10, 10}, 0);
       },
       {}},
      {"cleared over a part of it",
       true,
       0,
       [](rt::BitmapData& d) {
         d.fillRect({2, 3, 4, 2}, 0xFF000000);
         // This clear reaches only x below 3, while the paint extends to x 6. The record then
         // grows to the union {0, 0, 6, 10}: it may claim too much, but it must not leave out a
         // painted pixel.
         d.fillRect({0, 0, 3, 10}, 0);
       },
       {0, 0, 6, 10}},
      {"written whole by hand", true, 0, [](rt::BitmapData& d) { d.touch(); }, whole},
  };
  for (const auto& c : cases) {
    auto data = rt::BitmapData::create(20, 10, c.transparent, c.fill);
    c.edit(*data);
    EXPECT_EQ(data->painted(), c.painted) << c.what;
  }
}

TEST(DirtyTracking, BitmapNoLongerFollowsDataItLetGo) {
  Clean s;
  auto oldData = rt::BitmapData::create(8, 8), newData = rt::BitmapData::create(8, 8);
  auto bmp = rt::Bitmap::create(oldData);
  s.stage->addChild(bmp);
  bmp->setBitmapData(newData);
  // Switching the data is a change in itself and is cleared away here. The local pointer keeps the
  // old data alive, so the edit below really happens.
  s.settle();
  oldData->fillRect(oldData->rect(), 0xFF000000);
  EXPECT_FALSE(s.stage->hasChanges());
}

TEST(DirtyTracking, CopiedGraphicsReportToTheirOwnObject) {
  Clean s;
  auto copy = boxSprite("copy", 50, 50, 1, 1);
  s.stage->addChild(copy);
  // Assignment takes over the drawing but not the link to the object that owns it. If the link
  // were copied as well, the lineTo below would mark s.obj and leave the copy stale on screen.
  copy->graphics() = s.obj->graphics();
  EXPECT_EQ(copy->graphics().bounds(), s.obj->graphics().bounds());
  s.settle();
  copy->graphics().lineTo(5, 5);
  auto dirty = s.stage->takeDirtyObjects();
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_EQ(dirty[0].lock(), copy);
}

}  // namespace
