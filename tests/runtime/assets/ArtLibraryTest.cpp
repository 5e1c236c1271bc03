// The game's own artwork: every symbol of assets/art loads, is made, visits each of its
// frames and draws into a small bitmap without an error; and the previewer writes a picture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Trace.h"
#include "runtime/render/Renderer.h"
#include "runtime/shell/Preview.h"

namespace {

namespace fs = std::filesystem;

// The two literals are joined at compile time, so the build must define SNIP_SOURCE_DIR as a
// quoted string.
const std::string ART_DIR = SNIP_SOURCE_DIR "/assets/art";

// One .svg directly in the folder is enough; subfolders are not searched. The error code keeps a
// missing folder from throwing, so it just gives false.
bool hasArtwork() {
  std::error_code ec;
  if (!fs::is_directory(ART_DIR, ec)) return false;
  for (const auto& e : fs::directory_iterator(ART_DIR, ec))
    if (e.path().extension() == ".svg") return true;
  return false;
}

class GameArtwork : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setTraceToStderr(false);
    // The skip returns from SetUp, so neither the loading below nor the test body runs.
    if (!hasArtwork()) GTEST_SKIP() << "no artwork in " << ART_DIR << " yet";
    rt::loadArtLibrary(ART_DIR);
  }
};

TEST_F(GameArtwork, EverySymbolVisitsAndDrawsEveryFrame) {
  constexpr int W = 96, H = 64;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  auto& lib = rt::symbols();
  ASSERT_FALSE(lib.names().empty());
  for (const auto& name : lib.names()) {
    SCOPED_TRACE(name);
    auto clip = lib.create(name);
    // Frames are numbered from 1, so the last one is totalFrames itself.
    for (int f = 1; f <= clip->totalFrames(); ++f) {
      clip->gotoAndStop(f);
      EXPECT_EQ(clip->currentFrame(), f);
      rt::Rect b = clip->getBounds(clip.get());
      // Scales the frame to fit the bitmap with its proportions kept: bounds of 192 by 64 give
      // min(0.5, 1) = 0.5. Empty bounds would divide by zero, so they take 1.
      double s = b.isEmpty() ? 1 : std::min(W / b.width, H / b.height);
      // The top left corner moves to the origin before scaling; the other way round, the offset
      // would have to be scaled too.
      rt::Matrix fit = rt::Matrix::translation(-b.x, -b.y).then(rt::Matrix::scaling(s, s));
      // The save and restore confine the clear operator to wiping the last frame; left set, it
      // would erase instead of draw.
      cairo_save(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_restore(cr);
      rt::renderObject(cr, *clip, fit, rt::ColorTransform{});
      // A cairo context keeps its first error, so stopping at once names the frame that caused it.
      ASSERT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS) << "frame " << f;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // A missing symbol shows up as a trace line, so the log is searched for it.
  for (const auto& line : rt::traceLog()) EXPECT_EQ(line.find("no library symbol"), std::string::npos) << line;
}

TEST_F(GameArtwork, PreviewWritesAPictureOrNamesWhatIsMissing) {
  auto& lib = rt::symbols();
  std::string name = lib.names().front();
  // The process id keeps test runs at the same time from sharing a file.
  std::string png = (fs::temp_directory_path() / ("snip-preview-" + std::to_string(::getpid()) + ".png")).string();
  rt::renderSymbolPreview(name + ":1", png, 360, 240);
  ASSERT_TRUE(fs::exists(png));
  cairo_surface_t* read = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(read), 360);
  EXPECT_EQ(cairo_image_surface_get_height(read), 240);
  cairo_surface_destroy(read);
  fs::remove(png);

  struct Bad {
    std::string arg, message;
  };
  // An unknown symbol, a frame past the last and an unknown label; each message need only contain
  // the text given.
  const Bad cases[] = {
      {"NoSuchSymbol", "no library symbol named 'NoSuchSymbol'"},
      {name + ":99999", "has frames 1 to"},
      {name + ":no-such-label", "has no label 'no-such-label'"},
  };
  for (const auto& c : cases) {
    try {
      rt::renderSymbolPreview(c.arg, png, 10, 10);
      ADD_FAILURE() << c.arg << " was previewed";
    } catch (const rt::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
