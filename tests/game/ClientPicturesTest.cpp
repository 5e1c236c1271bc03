// Each client's head with her starting hairstyle, drawn from the real artwork by the engine in
// its preview role (strands built from the tables, dyed, stacked by the depth pass), compared
// with committed pictures. The pictures land in <build>/pictures/ for looking at.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/Golden.h"
#include "EngineFixture.h"
#include "runtime/render/Renderer.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 720, HEIGHT = 480;
// A channel may be off by 24 before a pixel counts as different, and half a percent of the
// pixels may differ: room for Cairo's antialiasing, not for a moved strand.
constexpr golden::Tolerance TOLERANCE{24, 0.005};

fs::path picturesDir() {
  fs::path dir = fs::path(SNIP_BUILD_DIR) / "pictures";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

/// The stage drawn whole into a new ARGB32 surface; the caller destroys it.
cairo_surface_t* drawStage(rt::Stage& stage) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
  rt::StageRenderer renderer(stage);
  renderer.setDeviceSize(WIDTH, HEIGHT);
  renderer.renderAll(s);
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
  ASSERT_EQ(world.engine->clientId(), c.id);
  ASSERT_EQ(world.engine->hairsDataLength(), static_cast<int>(world.engine->tuning().INITIAL_HAIR_STYLE.size()));
  world.tick();

  cairo_surface_t* actual = drawStage(*world.stage);
  fs::path out = picturesDir() / (std::string(c.name) + ".png");
  EXPECT_EQ(cairo_surface_write_to_png(actual, out.c_str()), CAIRO_STATUS_SUCCESS) << out;

  golden::expectMatches(actual, "game/golden/" + std::string(c.name) + ".png", TOLERANCE);
  cairo_surface_destroy(actual);
}

INSTANTIATE_TEST_SUITE_P(Clients, ClientPictures, ::testing::Values(Client{1, "client1"}, Client{2, "client2"}),
                         [](const auto& info) { return std::string(info.param.name); });
