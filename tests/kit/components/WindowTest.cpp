/*
 * Opens windows on a test stage and checks their layout, their buttons and the ways they close.
 * The options are shared with the window, which writes the sizes and paddings it works out back
 * into them, so the tests read results from the same object they passed in. Parts of the window
 * are looked up by dotted path and measured in the space of the window or the stage. A new window
 * is hidden at first, so tests that click let a few ticks pass before they use the pointer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ComponentFixture.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  testkit::ComponentWorld world;
  std::shared_ptr<Window> open(std::shared_ptr<WindowOptions> o) { return OzzleAPI::addWindow(*world.root, o); }
  static std::shared_ptr<WindowOptions> opts(WindowOptions o) { return std::make_shared<WindowOptions>(std::move(o)); }
  // A button closes its window only when `closes` is set; the label "close" is special and selects
  // the corner button instead of one in the stack.
  static WindowButton labelled(std::string label, std::function<void(rt::Event*)> fn = {}, bool closes = false) {
    WindowButton b;
    b._label = std::move(label);
    b._function = std::move(fn);
    b._closeWindow = closes;
    return b;
  }
  // The path starts inside the window's inner `_window` clip, and each dot steps down one child.
  static std::shared_ptr<rt::DisplayObject> part(const Window& w, const char* path) {
    return rt::findPath(*w._window, path);
  }
};

TEST_F(WindowTest, TheFrameHeightFollowsTheContent) {
  struct Case {
    const char* name;
    std::optional<std::vector<WindowButton>> buttons;
    int contentHeight;
  } cases[] = {
      {"texts only", std::nullopt, 100},
      // 100 of text, the default 40 to the buttons, one button 40 high.
      {"one button", std::vector<WindowButton>{labelled("OK")}, 180},
  };
  for (const auto& c : cases) {
    auto o = opts({._title = "TITLE", ._body = "Body", ._width = 400, ._buttons = c.buttons});
    auto w = open(o);
    world.ticks(1);
    // The frame is the content plus the default vertical padding of 30 above and below: 100 gives
    // 160, and 180 with one button gives 240.
    EXPECT_EQ(*o->_height, c.contentHeight + 2 * 30) << c.name;
    EXPECT_DOUBLE_EQ(part(*w, "_content")->height(), c.contentHeight) << c.name;
    // The frame is measured from two opposite corner pieces. The bounds of the whole window would
    // not do, because its backdrop covers the full stage.
    rt::Rect frame =
        part(*w, "_topLeftCorner")->getBounds(w.get()).united(part(*w, "_bottomRightCorner")->getBounds(w.get()));
    EXPECT_DOUBLE_EQ(frame.width, 400) << c.name;
    EXPECT_DOUBLE_EQ(frame.height, c.contentHeight + 60) << c.name;
    // Centred on the stage.
    EXPECT_DOUBLE_EQ(w->x(), 360 - 200) << c.name;
    // The stage is 720 by 480, so its centre is at 360, 240. A frame 160 high starts at 240 - 80 =
    // 160 and one 240 high at 120; half the height is rounded half up.
    EXPECT_DOUBLE_EQ(w->y(), 240 - std::floor((c.contentHeight + 60) / 2.0 + 0.5)) << c.name;
    w->closeWindow();
  }
}

TEST_F(WindowTest, PaddingOptions) {
  struct Case {
    const char* name;
    WindowOptions options;
    int vPadding, hPadding;
  } cases[] = {
      {"defaults", {._width = 400}, 30, 0},
      {"_padding replaces the vertical padding only",
       {._width = 400, ._vPadding = 30, ._padding = 12, ._hPadding = 7},
       12,
       7},
      {"_hpadding replaces _hPadding", {._width = 400, ._hPadding = 5, ._hpadding = 20}, 30, 20},
  };
  for (const auto& c : cases) {
    // Opening writes into the options, so each window gets a copy and the case table stays
    // unchanged.
    auto o = opts(c.options);
    auto w = open(o);
    EXPECT_EQ(o->_vPadding, c.vPadding) << c.name;
    EXPECT_EQ(o->_hPadding, c.hPadding) << c.name;
    w->closeWindow();
  }
}

TEST_F(WindowTest, SidePaddingNarrowsTheBodyAndPlacesTheCloseButton) {
  auto w = open(
      opts({._title = "T", ._body = "B", ._width = 400, ._hPadding = 20, ._buttons = std::vector{labelled("close")}}));
  world.ticks(1);
  auto body = std::static_pointer_cast<rt::TextField>(part(*w, "_content._bodyTXT"));
  // The side padding is taken off both sides: 400 - 2 * 20 = 360.
  EXPECT_DOUBLE_EQ(body->boxWidth(), 360);
  auto close = part(*w, "_close");
  EXPECT_TRUE(close->visible());
  // Measured in the window's own space, where the frame's right edge is at 400. The close button
  // thus ends at 380, and its top sits at the default vertical padding of 30.
  rt::Rect r = close->getBounds(w->_window.get());
  EXPECT_DOUBLE_EQ(400 - r.right(), 20);
  EXPECT_DOUBLE_EQ(r.y, 30);
}

TEST_F(WindowTest, MissingWidthWarnsAndUses400) {
  auto o = opts({._instanceName = "_scoreWindow"});
  open(o);
  EXPECT_EQ(o->_width, 400);
  // The warning carries the instance name, which tells windows apart in the log.
  EXPECT_TRUE(rt::traceContains("Warning| _scoreWindow : _width property not set."));
}

TEST_F(WindowTest, WithoutButtonsTheBackdropBlocksTheScreen) {
  int clicks = 0;
  OzzleAPI::addButton(*world.root, std::make_shared<ButtonOptions>(ButtonOptions{
                                       ._function = [&](rt::Event&) { ++clicks; }, ._x = 60, ._y = 60, ._width = 80}));
  auto w = open(opts({._title = "WAIT", ._width = 300}));
  // Three ticks take the window past its 50 ms delay, so it is showing when the click comes.
  world.ticks(3);
  EXPECT_FALSE(part(*w, "_close")->visible());
  EXPECT_EQ(std::static_pointer_cast<rt::DisplayObjectContainer>(part(*w, "_content._buttonsContainer"))->numChildren(),
            0);
  auto hider = part(*w, "_hider");
  EXPECT_EQ(hider->getBounds(nullptr), (rt::Rect{0, 0, 720, 480}));
  // The window is 300 wide and centred, so it spans x 210 to 510. A click at 60 misses the frame
  // and can be stopped only by the backdrop.
  world.click(60, 70);
  EXPECT_EQ(clicks, 0);
  // With no buttons to close it, the window must stay until it is closed from code.
  world.ticks(30);
  EXPECT_TRUE(w->parent());
  w->closeWindow();
  // The same click now reaches the button, which proves that the first one was blocked and had not
  // simply missed.
  world.click(60, 70);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ButtonsStackUnderTheTextCentredOnTheTitle) {
  auto w = open(opts(
      {._title = "GAME PAUSED",
       ._body = "Body",
       ._width = 400,
       ._buttons = std::vector{labelled("close"), labelled("RESUME"), labelled("playmoregames"), labelled("QUIT")}}));
  world.ticks(1);
  const auto& clips = w->buttonClips();
  ASSERT_EQ(clips.size(), 4u);
  // The clips keep the positions of the option list, so the "close" entry leaves an empty slot
  // here because its clip is in the corner. Code walking this list must expect null; the loops
  // below start at index 1 or later for that reason.
  EXPECT_FALSE(clips[0]);
  EXPECT_EQ(clips[1]->name(), "_button1");
  EXPECT_EQ(clips[3]->name(), "_button3");
  // The label "playmoregames" makes a Logo instead of a Button, yet it takes its id from the same
  // list position.
  EXPECT_EQ(std::static_pointer_cast<Logo>(clips[2])->_id, 2u);
  EXPECT_EQ(std::static_pointer_cast<Button>(clips[3])->_id, 3u);

  auto title = part(*w, "_content._titleTXT");
  const double titleCentre = title->getBounds(nullptr).x + title->getBounds(nullptr).width / 2;
  // The logo at index 2 is left out because it keeps its own registration and need not be centred
  // on the title.
  for (size_t i : {1, 3}) {
    rt::Rect r = clips[i]->getBounds(nullptr);
    EXPECT_NEAR(r.x + r.width / 2, titleCentre, 1.0) << i;
  }
  // In list order, each 5 px under the one before (measured from their origins).
  for (size_t i = 2; i < clips.size(); ++i)
    EXPECT_DOUBLE_EQ(clips[i]->y(), clips[i - 1]->y() + std::trunc(clips[i - 1]->height()) + 5) << i;
  // The logo keeps its own size and registration.
  EXPECT_DOUBLE_EQ(std::static_pointer_cast<Logo>(clips[2])->artwork()->scaleX(), 1);
}

TEST_F(WindowTest, AClosingButtonClosesBeforeItsActionRuns) {
  // Both are declared before the options because the action captures them by reference: `w` is
  // assigned only when open() returns, long before the click runs the action.
  std::shared_ptr<Window> w, next;
  bool wasOpen = true;
  w = open(opts({._title = "FIRST",
                 ._width = 400,
                 ._buttons = std::vector{labelled(
                     "NEXT",
                     [&](rt::Event* e) {
                       EXPECT_TRUE(e);
                       wasOpen = !w->closed() && w->parent();
                       // The old window is already off the stage when the action opens the next
                       // one, so the two never stand on it together and closing the first cannot
                       // affect the second.
                       next = open(opts({._title = "SECOND", ._width = 300}));
                     },
                     true)}}));
  world.ticks(3);
  world.click(*w->buttonClips()[0]);
  EXPECT_FALSE(wasOpen);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->parent());
  EXPECT_FALSE(w->parent());
}

// The order is the reverse of a closing button in the stack: the function runs while the window is
// still open, gets a null event, and the window closes afterwards.
TEST_F(WindowTest, TheCloseButtonRunsItsFunctionThenCloses) {
  std::vector<std::string> calls;
  std::shared_ptr<Window> w;
  WindowButton close = labelled("close", [&](rt::Event* e) {
    calls.push_back(e ? "event" : "no event");
    calls.push_back(w->closed() ? "closed" : "open");
  });
  w = open(opts({._width = 400, ._buttons = std::vector{close}}));
  world.ticks(3);
  auto closeClip = std::static_pointer_cast<rt::MovieClip>(part(*w, "_close"));
  rt::Rect r = closeClip->getBounds(nullptr);
  // Three pixels inside the clip's corner is enough to hover it, and the tick is needed for the
  // queued move to switch it to "over".
  world.stage->queuePointerMove(r.x + 3, r.y + 3);
  world.ticks(1);
  EXPECT_EQ(closeClip->currentFrameLabel(), "over");
  world.click(*closeClip);
  EXPECT_EQ(calls, (std::vector<std::string>{"no event", "open"}));
  EXPECT_TRUE(w->closed());
  EXPECT_FALSE(w->parent());
  w->closeWindow();  // a second close does nothing
}

// A tick is about 33 ms, so the 50 ms delay has not passed after the first tick and has after the
// second, at 67 ms.
TEST_F(WindowTest, ShownAfter50MsAndClosedWithTheRootsFrame) {
  auto w = open(opts({._title = "T", ._width = 400, ._buttons = std::vector{labelled("OK")}}));
  EXPECT_FALSE(w->visible());
  world.ticks(1);  // 33 ms
  EXPECT_FALSE(w->visible());
  world.ticks(1);  // 67 ms
  EXPECT_TRUE(w->visible());
  // The window belongs to the frame it was opened on: once the root moves to another, the next
  // tick finds it closed and removed.
  world.root->gotoAndStop("play");
  world.ticks(1);
  EXPECT_TRUE(w->closed());
  EXPECT_FALSE(w->parent());
}

}  // namespace
