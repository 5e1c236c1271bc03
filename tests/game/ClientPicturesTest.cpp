// Each client's head with her starting hairstyle, drawn from the real artwork by the engine in
// its preview role (strands built from the tables, dyed, stacked by the depth pass), compared
// with committed pictures. The pictures land in <build>/pictures/ for looking at;
// SNIP_UPDATE_GOLDENS=1 rewrites the goldens in tests/game/golden/.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../runtime/render/RenderTestSupport.h"
#include "EngineFixture.h"
#include "runtime/render/Renderer.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 720, HEIGHT = 480;
// A channel may be off by this much before a pixel counts as different, and this share of
// the pixels may differ: room for Cairo's antialiasing, not for a moved strand.
constexpr int TOLERANCE = 24;
constexpr double MAX_FRACTION = 0.005;

/// <build>/pictures: the test program lives in <build>/tests.
fs::path picturesDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path dir = ec ? fs::current_path() / "pictures" : exe.parent_path().parent_path() / "pictures";
  fs::create_directories(dir, ec);
  return dir;
}

fs::path goldenPath(const std::string& name) { return fs::path(SNIP_TEST_DIR) / "game" / "golden" / (name + ".png"); }

/// The stage drawn whole into a new ARGB32 surface; the caller destroys it.
cairo_surface_t* drawStage(rt::Stage& stage) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
  rt::StageRenderer renderer(stage);
  renderer.setDeviceSize(WIDTH, HEIGHT);
  renderer.renderAll(s);
  return s;
}

/// A PNG read into an ARGB32 surface (written without alpha or not, it compares the same);
/// null when the file is missing or unreadable.
cairo_surface_t* readPng(const fs::path& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png),
                                                  cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(s);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return s;
}

struct Client {
  int id;
  const char* name;
};

class ClientPictures : public ::testing::TestWithParam<Client> {};

}  // namespace

TEST_P(ClientPictures, StartingHairstyleMatchesTheGolden) {
  const Client c = GetParam();
  testgame::EngineWorld world(c.id, ("_clientSelect" + std::to_string(c.id)).c_str());
  ASSERT_EQ(world.engine->_clientId, c.id);
  ASSERT_EQ(world.engine->_hairsDataLength, static_cast<int>(world.engine->_t->INITIAL_HAIR_STYLE.size()));
  world.tick();

  cairo_surface_t* actual = drawStage(*world.stage);
  fs::path out = picturesDir() / (std::string(c.name) + ".png");
  EXPECT_EQ(cairo_surface_write_to_png(actual, out.c_str()), CAIRO_STATUS_SUCCESS) << out;

  fs::path golden = goldenPath(c.name);
  const char* update = std::getenv("SNIP_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    std::error_code ec;
    fs::create_directories(golden.parent_path(), ec);
    EXPECT_EQ(cairo_surface_write_to_png(actual, golden.c_str()), CAIRO_STATUS_SUCCESS) << golden;
    cairo_surface_destroy(actual);
    return;
  }
  cairo_surface_t* expected = readPng(golden);
  if (!expected) {
    cairo_surface_destroy(actual);
    FAIL() << "no golden picture " << golden << " (run with SNIP_UPDATE_GOLDENS=1 to make it)";
  }
  rendertest::Difference d = rendertest::compareSurfaces(actual, expected, TOLERANCE);
  cairo_surface_destroy(expected);
  cairo_surface_destroy(actual);
  EXPECT_TRUE(d.sameSize) << golden;
  EXPECT_LE(d.differing, MAX_FRACTION * WIDTH * HEIGHT)
      << c.name << ": " << d.differing << " pixels differ (largest channel difference " << d.largest
      << "); drawn picture: " << out;
}

INSTANTIATE_TEST_SUITE_P(Clients, ClientPictures, ::testing::Values(Client{1, "client1"}, Client{2, "client2"}),
                         [](const auto& info) { return std::string(info.param.name); });
