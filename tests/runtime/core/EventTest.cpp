// Listener lists, bubbling, pointer events routed through the stage's tick, and the
// added/removed-to-stage notifications of whole subtrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "CoreTestUtil.h"

namespace {

using coretest::boxShape;
using coretest::boxSprite;
using coretest::EventLog;
using Lines = std::vector<std::string>;

// Listeners run in registration order. Each lambda copies the pointer n, so it keeps its own name
// after the loop moves on, while got is shared by reference.
TEST(Listeners, RunInTheOrderAdded) {
  auto s = rt::Sprite::create();
  Lines got;
  for (const char* n : {"first", "second", "third"})
    s->addEventListener("ping", [&got, n](rt::Event&) { got.push_back(n); });
  s->dispatchEvent("ping");
  EXPECT_EQ(got, (Lines{"first", "second", "third"}));
}

// Target for member-function listeners. Two instances share the same method, so the next test can
// tell whether a listener is identified by the object together with the method.
struct Counter {
  int calls = 0;
  void on(rt::Event&) { ++calls; }
};

// The object and method pair identifies a member listener. Adding a twice still gives one call per
// dispatch, and a single removal is enough to drop it. Removing a must leave b alone although both
// use Counter::on, so b reaches 2 while a stays at 1. hasEventListener turns false only once the
// last listener for the type has gone.
TEST(Listeners, SameMemberListenerIsKeptOnce) {
  auto s = rt::Sprite::create();
  Counter a, b;
  s->addEventListener("ping", &a, &Counter::on);
  s->addEventListener("ping", &a, &Counter::on);
  s->addEventListener("ping", &b, &Counter::on);
  s->dispatchEvent("ping");
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  s->removeEventListener("ping", &a, &Counter::on);
  s->dispatchEvent("ping");
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 2);
  EXPECT_TRUE(s->hasEventListener("ping"));
  s->removeEventListener("ping", &b, &Counter::on);
  EXPECT_FALSE(s->hasEventListener("ping"));
}

// Changes to the listener list take effect at once for listeners that have not run yet. In the
// first case "second" is removed before its turn and never runs. In the second case it is already
// running when it removes itself, so its line is logged in the first dispatch and missing from the
// next.
TEST(Listeners, RemovedWhileDispatching) {
  struct Case {
    const char* what;
    bool secondRemovesItself;  // otherwise the first removes the second
    Lines firstDispatch, secondDispatch;
  };
  const std::vector<Case> cases = {
      {"a listener removed by an earlier one does not run", false, {"first"}, {"first"}},
      {"a listener removing itself finishes, then is gone", true, {"first", "second"}, {"first"}},
  };
  for (const auto& c : cases) {
    auto s = rt::Sprite::create();
    Lines got;
    // Declared ahead of both listeners because they capture it by reference. The first one reads
    // the key during dispatch, by which time the second registration has filled it in.
    rt::ListenerKey second;
    s->addEventListener("ping", [&](rt::Event&) {
      got.push_back("first");
      if (!c.secondRemovesItself) s->removeEventListener("ping", second);
    });
    second = s->addEventListener("ping", [&](rt::Event&) {
      got.push_back("second");
      if (c.secondRemovesItself) s->removeEventListener("ping", second);
    });
    s->dispatchEvent("ping");
    EXPECT_EQ(got, c.firstDispatch) << c.what;
    got.clear();
    s->dispatchEvent("ping");
    EXPECT_EQ(got, c.secondDispatch) << c.what;
  }
}

// An addition behaves differently from a removal: a listener added during a dispatch stays out of
// that dispatch. The first ping logs just "old", and the second logs "old" and then "new", since
// the newcomer sits at the end of the list.
TEST(Listeners, AddedWhileDispatchingWaitsForTheNextDispatch) {
  auto s = rt::Sprite::create();
  Lines got;
  bool added = false;
  s->addEventListener("ping", [&](rt::Event&) {
    got.push_back("old");
    // Limits the registration to the first dispatch, so there is exactly one "new" listener
    // however often "ping" is sent.
    if (!added) {
      added = true;
      s->addEventListener("ping", [&](rt::Event&) { got.push_back("new"); });
    }
  });
  s->dispatchEvent("ping");
  EXPECT_EQ(got, (Lines{"old"}));
  s->dispatchEvent("ping");
  EXPECT_EQ(got, (Lines{"old", "old", "new"}));
}

// stage > root > parent > child
struct Chain {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> root = rt::Sprite::create(), parent = rt::Sprite::create(), child = rt::Sprite::create();
  EventLog log;
  Chain() {
    root->setName("root");
    parent->setName("parent");
    child->setName("child");
    parent->addChild(child);
    root->addChild(parent);
    stage->addChild(root);
    // The element type is spelled out because the pointers are of different classes, sprites and a
    // stage, and a bare braced list could not settle on one type. These logging listeners are
    // registered before those a test adds, so an object's "ping" line comes ahead of the effects
    // of the test's own listener.
    for (auto* o : std::vector<rt::DisplayObject*>{child.get(), parent.get(), root.get(), stage.get()})
      log.listen(*o, "ping");
  }
};

// Each case sends one event from the child and compares the full climb. With stopAt set, the
// parent's extra listener stops propagation: the parent's remaining listener still logs
// "parent:second", but root and stage hear nothing. The event's target must still be the child
// after dispatch, whichever objects handled it.
TEST(Bubbling, FromTargetToStageAndStoppable) {
  struct Case {
    const char* what;
    bool bubbles;
    std::string stopAt;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"bubbles up to the stage", true, "", {"child:ping", "parent:ping", "root:ping", "stage:ping"}},
      {"a plain event stays on the target", false, "", {"child:ping"}},
      {"stopPropagation ends the climb after that object",
       true,
       "parent",
       {"child:ping", "parent:ping", "parent:second"}},
  };
  for (const auto& c : cases) {
    Chain ch;
    ch.parent->addEventListener("ping", [&](rt::Event& e) {
      // An empty stopAt means that the climb is not stopped. Otherwise this always acts at the
      // parent, since the listener is attached there; the text of stopAt is not compared with any
      // name.
      if (!c.stopAt.empty()) e.stopPropagation();
    });
    // A second listener on the same object still runs after a stop.
    if (!c.stopAt.empty())
      ch.parent->addEventListener("ping", [&](rt::Event&) { ch.log.lines.push_back("parent:second"); });
    rt::Event e("ping", c.bubbles);
    ch.child->dispatchEvent(e);
    EXPECT_EQ(ch.log.lines, c.expected) << c.what;
    EXPECT_EQ(e.target, ch.child) << c.what;
  }
}

// The child's listener cuts the link to the parent before the parent has been reached. Looking up
// parents one step at a time would end the climb there, so parent, root and stage still being
// logged shows that the route does not depend on the links as they are now.
TEST(Bubbling, ListenerMayDetachTheTargetMidway) {
  Chain ch;
  ch.child->addEventListener("ping", [&](rt::Event&) { ch.parent->removeChild(ch.child); });
  rt::Event e("ping", true);
  ch.child->dispatchEvent(e);
  // The route was fixed when the event started.
  EXPECT_EQ(ch.log.lines, (Lines{"child:ping", "parent:ping", "root:ping", "stage:ping"}));
  EXPECT_EQ(ch.child->parent(), nullptr);
}

// stage > root > { a (0..100) > a1 (0..50), b (200..300) }, each with its own drawing.
struct PointerWorld {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> root = rt::Sprite::create();
  std::shared_ptr<rt::Sprite> a = boxSprite("a", 0, 0, 100, 100);
  std::shared_ptr<rt::Sprite> a1 = boxSprite("a1", 0, 0, 50, 50);
  std::shared_ptr<rt::Sprite> b = boxSprite("b", 200, 0, 100, 100);
  EventLog log;
  PointerWorld() {
    root->setName("root");
    a->addChild(a1);
    root->addChild(a);
    root->addChild(b);
    stage->addChild(root);
    log.withTarget = true;
  }
  // Only a, a1 and b are logged. Root and stage also lie on the bubbling route but are left out,
  // so they do not appear in the expected sequences.
  void listenAll(const std::vector<std::string>& types) {
    for (auto* o : {a.get(), a1.get(), b.get()})
      for (const auto& t : types) log.listen(*o, t);
  }
  // Queuing alone is not enough: the tick handles the move and dispatches the hover events, so the
  // log is complete when this returns.
  void moveTo(double x, double y) {
    stage->queuePointerMove(x, y);
    stage->tick();
  }
};

// mouseOver and mouseOut bubble from the exact target, while the roll events go to each object
// entered or left. Going from a1 at 25,25 to a at 75,75, a1 gets rollOut but a gets no roll event,
// because the pointer never left a's subtree; a does get a fresh mouseOver as the new target.
// Roll-overs run from outer to inner, as "a:rollOver@a" before "a1:rollOver@a1" shows.
TEST(PointerEvents, OverOutAndRollOrderBetweenNestedObjects) {
  PointerWorld w;
  w.listenAll({rt::EventType::MOUSE_OVER, rt::EventType::MOUSE_OUT, rt::EventType::ROLL_OVER, rt::EventType::ROLL_OUT});
  struct Step {
    double x, y;
    Lines expected;
  };
  // The steps build on each other: every expected list depends on where the previous step left the
  // pointer, so reordering or removing one changes those after it.
  const std::vector<Step> steps = {
      {25, 25, {"a1:mouseOver@a1", "a:mouseOver@a1", "a:rollOver@a", "a1:rollOver@a1"}},
      {30, 30, {}},  // same target: nothing new
      {75, 75, {"a1:mouseOut@a1", "a:mouseOut@a1", "a1:rollOut@a1", "a:mouseOver@a"}},
      {250, 50, {"a:mouseOut@a", "a:rollOut@a", "b:mouseOver@b", "b:rollOver@b"}},
      {25, 25, {"b:mouseOut@b", "b:rollOut@b", "a1:mouseOver@a1", "a:mouseOver@a1", "a:rollOver@a", "a1:rollOver@a1"}},
  };
  for (const auto& s : steps) {
    w.log.lines.clear();
    w.moveTo(s.x, s.y);
    EXPECT_EQ(w.log.lines, s.expected) << "move to " << s.x << "," << s.y;
  }
}

// The default stage is 720 by 480, so x is held within -720..1440 and y within -480..960. Thus 1e8
// becomes 1440 and -5e3 becomes -480, while -30.5 is in range and passes unchanged. A NaN
// coordinate becomes 0 without disturbing the other one. The same limits are checked for a move
// and for a press.
TEST(PointerEvents, PositionsFarOffTheStageAreClampedToOneStageBeyondItsEdges) {
  struct Case {
    double x, y, wantX, wantY;
  } cases[] = {
      {1e8, 1e308, 1440, 960},         // a replay's stroke to the far right and bottom
      {-1e308, -5e3, -720, -480},      // and to the far left and top
      {-30.5, 500.25, -30.5, 500.25},  // just off the stage is where a held pointer goes
      {std::nan(""), 10, 0, 10},
  };
  for (const auto& c : cases) {
    auto stage = rt::Stage::create();
    stage->queuePointerMove(c.x, c.y);
    stage->tick();
    EXPECT_EQ(stage->mouseX(), c.wantX) << c.x;
    EXPECT_EQ(stage->mouseY(), c.wantY) << c.y;
    // Takes the pointer back to the origin first, so that the position checked afterwards has to
    // come from the press and not from the earlier move.
    stage->queuePointerMove(0, 0);
    stage->queuePointerDown(c.x, c.y);
    stage->tick();
    EXPECT_EQ(stage->mouseX(), c.wantX) << c.x;
    EXPECT_EQ(stage->mouseY(), c.wantY) << c.y;
  }
}

TEST(PointerEvents, PressBubblesFromTheTopmostTarget) {
  PointerWorld w;
  for (auto* o : std::vector<rt::DisplayObject*>{w.a1.get(), w.a.get(), w.root.get(), w.stage.get()})
    w.log.listen(*o, rt::EventType::MOUSE_DOWN);
  w.stage->queuePointerDown(10, 10);
  w.stage->tick();
  EXPECT_EQ(w.log.lines, (Lines{"a1:mouseDown@a1", "a:mouseDown@a1", "root:mouseDown@a1", "stage:mouseDown@a1"}));
  EXPECT_TRUE(w.stage->pointerIsDown());
}

// Local coordinates are worked out once for the target and not again for each listener's object.
// Stage point 130,150 is 30,50 inside the parent; taking off the child's offset of 10 and dividing
// by its scale of 2 gives 10,20. The parent's listener sees that same 10,20, not 30,50.
TEST(PointerEvents, LocalCoordinatesAreInTheTargetsSpaceWhileBubbling) {
  auto stage = rt::Stage::create();
  auto parent = boxSprite("parent", 100, 100, 200, 200);
  auto child = boxSprite("child", 10, 10, 50, 50);
  child->setScale(2);
  parent->addChild(child);
  stage->addChild(parent);
  Lines got;
  for (auto* o : {child.get(), parent.get()})
    o->addEventListener(rt::EventType::MOUSE_DOWN, [&](rt::Event& e) {
      got.push_back(e.currentTarget->name() + " " + std::to_string(int(e.localX)) + "," +
                    std::to_string(int(e.localY)) + " stage " + std::to_string(int(e.stageX)) + "," +
                    std::to_string(int(e.stageY)));
    });
  stage->queuePointerDown(130, 150);
  stage->tick();
  EXPECT_EQ(got, (Lines{"child 10,20 stage 130,150", "parent 10,20 stage 130,150"}));
}

// A click needs the same target for press and release, not merely a shared ancestor. Pressing a1
// at 10,10 and releasing on a at 75,75 yields no click, even though a contains both points. When
// the targets match, the click bubbles, so a also hears a1's click.
TEST(PointerEvents, ClickOnlyWhenPressAndReleaseHitTheSameTarget) {
  struct Case {
    const char* what;
    double downX, downY, upX, upY;
    Lines clicks;
  };
  const std::vector<Case> cases = {
      {"same object", 75, 75, 80, 90, {"a:click@a"}},
      {"child pressed, child released: bubbles", 10, 10, 20, 20, {"a1:click@a1", "a:click@a1"}},
      {"released on another object", 75, 75, 250, 50, {}},
      {"pressed on a child, released on its parent", 10, 10, 75, 75, {}},
  };
  for (const auto& c : cases) {
    PointerWorld w;
    w.listenAll({rt::EventType::CLICK});
    w.stage->queuePointerDown(c.downX, c.downY);
    w.stage->queuePointerUp(c.upX, c.upY);
    w.stage->tick();
    EXPECT_EQ(w.log.lines, c.clicks) << c.what;
  }
}

// Handlers change the tree while later input is still queued. The press on a1 removes b, the
// release clicks a1 and removes it from a, and the next move goes to 250,50, where b used to be.
// The last move, to 10,10, now finds a because a1 no longer covers it. The second tick has no new
// input and must cope with the removed objects as well.
TEST(PointerEvents, ListenerRemovingItsObjectDuringAnEvent) {
  PointerWorld w;
  w.a1->addEventListener(rt::EventType::CLICK, [&](rt::Event&) { w.a->removeChild(w.a1); });
  w.a1->addEventListener(rt::EventType::MOUSE_DOWN, [&](rt::Event&) { w.root->removeChild(w.b); });
  w.stage->queuePointerDown(10, 10);
  w.stage->queuePointerUp(10, 10);
  w.stage->queuePointerMove(250, 50);
  w.stage->queuePointerMove(10, 10);
  w.stage->tick();
  w.stage->tick();
  EXPECT_EQ(w.a1->parent(), nullptr);
  EXPECT_EQ(w.b->stage(), nullptr);
  EXPECT_EQ(w.stage->pointerTarget(), w.a);
}

// The hand shows when the object under the pointer, or an ancestor as with a1 inside a, is in
// button mode. Switching off useHandCursor on that button suppresses it. Button mode on a has no
// effect while the pointer is over its sibling b.
TEST(PointerEvents, HandCursorFollowsButtonMode) {
  struct Case {
    const char* what;
    std::function<void(PointerWorld&)> setup;
    double x, y;
    bool hand;
  };
  const std::vector<Case> cases = {
      {"plain object", [](PointerWorld&) {}, 75, 75, false},
      {"button mode", [](PointerWorld& w) { w.a->setButtonMode(true); }, 75, 75, true},
      {"over a child of a button", [](PointerWorld& w) { w.a->setButtonMode(true); }, 10, 10, true},
      {"button mode without the hand",
       [](PointerWorld& w) {
         w.a->setButtonMode(true);
         w.a->setUseHandCursor(false);
       },
       75, 75, false},
      {"a different object", [](PointerWorld& w) { w.a->setButtonMode(true); }, 250, 50, false},
  };
  for (const auto& c : cases) {
    PointerWorld w;
    c.setup(w);
    w.moveTo(c.x, c.y);
    EXPECT_EQ(w.stage->wantsHandCursor(), c.hand) << c.what;
  }
}

// Hover has to be worked out again when the tree changes, not just when the pointer moves.
// Removing a in its own click handler must, within the same tick, send a its mouseOut, drop the
// hand cursor and make the stage the target. Moving b to x 0 then puts its 0..100 box under the
// resting pointer at 75,75.
TEST(PointerEvents, HoverFollowsTheTreeUnderAStillPointer) {
  PointerWorld w;
  w.a->setButtonMode(true);
  w.listenAll({rt::EventType::MOUSE_OVER, rt::EventType::MOUSE_OUT});
  w.a->addEventListener(rt::EventType::CLICK, [&](rt::Event&) { w.root->removeChild(w.a); });
  w.moveTo(75, 75);
  ASSERT_TRUE(w.stage->wantsHandCursor());
  w.log.lines.clear();
  w.stage->queuePointerDown(75, 75);
  w.stage->queuePointerUp(75, 75);
  w.stage->tick();
  EXPECT_FALSE(w.stage->wantsHandCursor()) << "the clicked button left the stage";
  EXPECT_EQ(w.stage->pointerTarget(), w.stage);
  EXPECT_EQ(w.log.lines, (Lines{"a:mouseOut@a"}));
  w.log.lines.clear();
  // Something slides in under the pointer: hovered on the next tick without a move.
  w.b->setX(0);
  w.stage->tick();
  EXPECT_EQ(w.log.lines, (Lines{"b:mouseOver@b"}));
  w.stage->tick();
  EXPECT_EQ(w.log.lines, (Lines{"b:mouseOver@b"})) << "nothing new while nothing changes";
}

// parent > { child > leaf shape, leaf sprite }
struct Subtree {
  std::shared_ptr<rt::Sprite> parent = rt::Sprite::create(), child = rt::Sprite::create(), leaf = rt::Sprite::create();
  std::shared_ptr<rt::Shape> shape = boxShape("shape", 0, 0, 5, 5);
  EventLog log;
  Subtree() {
    parent->setName("parent");
    child->setName("child");
    leaf->setName("leaf");
    child->addChild(shape);
    parent->addChild(child);
    parent->addChild(leaf);
    for (auto* o : std::vector<rt::DisplayObject*>{parent.get(), child.get(), leaf.get(), shape.get()}) {
      log.listen(*o, rt::EventType::ADDED_TO_STAGE);
      log.listen(*o, rt::EventType::REMOVED_FROM_STAGE);
    }
  }
  // The order here is not the notification order: shape comes last in this list, but as a child of
  // child it is notified before leaf. Use this for checks on every object, not as an expected log.
  std::vector<rt::DisplayObject*> all() const { return {parent.get(), child.get(), leaf.get(), shape.get()}; }
};

// Notifications go through the subtree depth first, parents before their children and siblings in
// child order, so shape comes before leaf. The sequence is the same whether the subtree joins
// directly, under a parent already on the stage, or along with a holder that joins later. In that
// last case nothing may be logged until the holder itself is added.
TEST(StageEvents, WholeSubtreeHearsAddedAndRemoved) {
  const Lines added = {"parent:addedToStage", "child:addedToStage", "shape:addedToStage", "leaf:addedToStage"};
  struct Case {
    const char* what;
    std::function<void(Subtree&, rt::Stage&)> attach;
  };
  const std::vector<Case> cases = {
      {"an off-stage subtree added to the stage", [](Subtree& t, rt::Stage& s) { s.addChild(t.parent); }},
      {"added to an on-stage parent",
       [](Subtree& t, rt::Stage& s) {
         auto holder = rt::Sprite::create();
         s.addChild(holder);
         holder->addChild(t.parent);
       }},
      {"its off-stage parent joining later",
       [](Subtree& t, rt::Stage& s) {
         auto holder = rt::Sprite::create();
         holder->addChild(t.parent);
         EXPECT_TRUE(t.log.lines.empty());
         s.addChild(holder);
       }},
  };
  for (const auto& c : cases) {
    auto stage = rt::Stage::create();
    Subtree t;
    c.attach(t, *stage);
    EXPECT_EQ(t.log.lines, added) << c.what;
    for (auto* o : t.all()) EXPECT_EQ(o->stage(), stage.get()) << c.what << " " << o->name();
    t.log.lines.clear();
    // Each handler still sees the stage it is leaving, and so does its parent.
    Lines stillOnStage;
    for (auto* o : t.all())
      o->addEventListener(rt::EventType::REMOVED_FROM_STAGE, [&stillOnStage, o](rt::Event&) {
        // A missing parent is accepted, but one that is present must still report a stage. An
        // object whose own stage is already cleared would be absent from the list checked below.
        if (o->stage() && (!o->parentRaw() || o->parentRaw()->stage())) stillOnStage.push_back(o->name());
      });
    // Removal goes through the current parent because that differs by case: it is the stage in the
    // first and a holder in the others.
    t.parent->parent()->removeChild(t.parent);
    const Lines removed = {"parent:removedFromStage", "child:removedFromStage", "shape:removedFromStage",
                           "leaf:removedFromStage"};
    EXPECT_EQ(t.log.lines, removed) << c.what;
    EXPECT_EQ(stillOnStage, (Lines{"parent", "child", "shape", "leaf"})) << c.what;
    for (auto* o : t.all()) EXPECT_EQ(o->stage(), nullptr) << c.what << " " << o->name();
  }
}

// Adding to a new parent without removing first still counts as leaving and rejoining, even though
// the stage is the same. Four objects with two notifications each give eight lines, and all four
// removals must come before the first addition.
TEST(StageEvents, MovingBetweenOnStageParentsLeavesThenRejoins) {
  auto stage = rt::Stage::create();
  Subtree t;
  auto other = rt::Sprite::create();
  stage->addChild(other);
  stage->addChild(t.parent);
  t.log.lines.clear();
  other->addChild(t.parent);
  ASSERT_EQ(t.log.lines.size(), 8u);
  for (size_t i = 0; i < 8; ++i)
    EXPECT_NE(t.log.lines[i].find(i < 4 ? "removedFromStage" : "addedToStage"), std::string::npos) << t.log.lines[i];
  for (auto* o : t.all()) EXPECT_EQ(o->stage(), stage.get()) << o->name();
}

// The handler reparents the subtree while stage->removeChild is still in progress. The outer
// removal must not undo that move: the parent stays on the shelf, is no longer among the stage's
// children, and all four objects agree with the shelf about being on the stage. The last log line
// must match where the subtree ended up.
TEST(StageEvents, RemovedHandlerMovingItsObjectElsewhere) {
  struct Case {
    const char* what;
    bool toOnStageParent;
  };
  for (const Case& c : std::vector<Case>{{"onto the stage again", true}, {"into an off-stage holder", false}}) {
    auto stage = rt::Stage::create();
    Subtree t;
    auto shelf = rt::Sprite::create();
    if (c.toOnStageParent) stage->addChild(shelf);
    stage->addChild(t.parent);
    bool moved = false;
    t.parent->addEventListener(rt::EventType::REMOVED_FROM_STAGE, [&](rt::Event&) {
      // Moving an object that is still on the stage can itself send removedFromStage and so call
      // this handler again. The flag is set before addChild, so the nested call returns at once.
      if (moved) return;
      moved = true;
      shelf->addChild(t.parent);
    });
    t.log.lines.clear();
    stage->removeChild(t.parent);
    EXPECT_EQ(t.parent->parent(), shelf) << c.what;
    EXPECT_EQ(stage->getChildIndex(t.parent.get()), -1) << c.what;
    for (auto* o : t.all())
      EXPECT_EQ(o->stage(), c.toOnStageParent ? stage.get() : nullptr) << c.what << " " << o->name();
    EXPECT_EQ(t.log.lines.back(), c.toOnStageParent ? "leaf:addedToStage" : "leaf:removedFromStage") << c.what;
  }
}

// The removal happens while the added notification is still working through the subtree: parent
// and child have been told, shape and leaf have not. Whatever is sent after that, no object may be
// left pointing at the stage. The log is deliberately not compared here.
TEST(StageEvents, HandlerTakingTheSubtreeOffTheStageAgain) {
  auto stage = rt::Stage::create();
  Subtree t;
  t.child->addEventListener(rt::EventType::ADDED_TO_STAGE, [&](rt::Event&) { stage->removeChild(t.parent); });
  stage->addChild(t.parent);
  for (auto* o : t.all()) EXPECT_EQ(o->stage(), nullptr) << o->name();
}

}  // namespace
