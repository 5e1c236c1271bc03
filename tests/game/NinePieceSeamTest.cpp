// The nine pieces of a skin meet on whole device pixels at any window size, so the main
// menu's Play button shows no darker line where they join: at 1.5 times the stage (the
// default window) the joins fell on half pixels, and the background showed through; the
// same in the pause window, whose buttons move after they are made.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "game/Main.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Window.h"
#include "runtime/render/Renderer.h"

namespace {

/// Brightness of a device pixel of an ARGB32 surface.
int brightness(cairo_surface_t* s, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  const uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
  return static_cast<int>(((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF));
}

/// Positions along a scan where a pixel is darker than both of its neighbours by more than a
/// seam's worth (the face is one flat colour there).
std::vector<int> dips(const std::vector<int>& line) {
  std::vector<int> out;
  for (size_t i = 1; i + 1 < line.size(); ++i)
    if (line[i] < std::min(line[i - 1], line[i + 1]) - 30) out.push_back(static_cast<int>(i));
  return out;
}

/// The skin's face scanned down left of its label and along its top row: no seam on either.
void expectWholeFace(cairo_surface_t* s, const rt::Rect& skin, double sx, double sy, const std::string& what) {
  // Down the left column, left of any label, across both joins of the rows; along the top row
  // below its light edge, across both joins of the columns.
  std::vector<int> down, across;
  const int x = static_cast<int>((skin.x + 7) * sx);
  for (int y = static_cast<int>((skin.y + 8) * sy); y < static_cast<int>((skin.bottom() - 6) * sy); ++y)
    down.push_back(brightness(s, x, y));
  const int y = static_cast<int>((skin.y + 11) * sy);
  for (int xx = static_cast<int>((skin.x + 7) * sx); xx < static_cast<int>((skin.right() - 7) * sx); ++xx)
    across.push_back(brightness(s, xx, y));
  EXPECT_EQ(dips(down), std::vector<int>{}) << what << " at x " << x;
  EXPECT_EQ(dips(across), std::vector<int>{}) << what << " at y " << y;
}

cairo_surface_t* draw(rt::Stage& stage, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  rt::StageRenderer renderer(stage);
  renderer.setDeviceSize(w, h);
  renderer.renderAll(s);
  cairo_surface_flush(s);
  return s;
}

}  // namespace

TEST(NinePieceSeams, ThePlayButtonAndThePauseWindowsButtonsAreWholeAtAnyWindowSize) {
  rt::setTraceToStderr(false);
  testgame::loadGameArt();
  Main::registerClasses();
  for (auto [w, h] : {std::pair{1080, 720}, std::pair{1001, 667}, std::pair{1437, 913}, std::pair{720, 480}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const double sx = w / 720.0, sy = h / 480.0;
    auto stage = rt::Stage::create();
    stage->setDeviceScale(sx, sy);
    auto root = std::dynamic_pointer_cast<Main>(rt::symbols().create("Main"));
    stage->addChild(root);
    for (int i = 0; i < 3; ++i) stage->tick();
    std::shared_ptr<Button> play;
    for (const auto& c : root->children())
      if (auto b = std::dynamic_pointer_cast<Button>(c)) play = b;
    ASSERT_TRUE(play);
    cairo_surface_t* menu = draw(*stage, w, h);
    expectWholeFace(menu, play->_button->getBounds(nullptr), sx, sy, "Play");
    cairo_surface_destroy(menu);

    // The pause window stacks its buttons a tick after making them.
    stage->queuePointerMove(610, 340);
    stage->queuePointerDown(610, 340);
    stage->queuePointerUp(610, 340);
    stage->tick();
    auto console = root->child<Console>("_console");
    ASSERT_TRUE(console);
    console->pause();
    for (int i = 0; i < 3; ++i) stage->tick();
    auto window = console->pauseWindow();
    ASSERT_TRUE(window);
    cairo_surface_t* paused = draw(*stage, w, h);
    for (const auto& b : window->buttonClips())
      if (auto button = std::dynamic_pointer_cast<Button>(b))
        expectWholeFace(paused, button->_button->getBounds(nullptr), sx, sy, *button->getLabel());
    cairo_surface_destroy(paused);
  }
}
