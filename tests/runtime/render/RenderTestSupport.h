#pragma once
// Shared helpers of the renderer tests: pixels of image surfaces, and comparison of a
// rendered picture with a committed golden PNG.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace rendertest {

/// Straight 0xAARRGGBB of one pixel of an ARGB32 surface.
inline uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  uint32_t p = *reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(s) + x * 4);
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
  return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}

struct Difference {
  int differing = 0;   // pixels where some channel differs by more than the tolerance
  int largest = 0;     // the largest channel difference seen
  bool sameSize = true;
};

/// Compares two ARGB32 surfaces channel by channel (premultiplied, as stored).
inline Difference compareSurfaces(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
  Difference d;
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) {
    d.sameSize = false;
    return d;
  }
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const unsigned char* da = cairo_image_surface_get_data(a);
  const unsigned char* db = cairo_image_surface_get_data(b);
  int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t pa = *reinterpret_cast<const uint32_t*>(da + y * sa + x * 4);
      uint32_t pb = *reinterpret_cast<const uint32_t*>(db + y * sb + x * 4);
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF)));
      d.largest = std::max(d.largest, worst);
      if (worst > tolerance) ++d.differing;
    }
  return d;
}

inline std::string goldenPath(const std::string& name) {
  return std::string(SNIP_TEST_DIR) + "/runtime/render/golden/" + name + ".png";
}

/// Checks `actual` against golden/<name>.png: a pixel counts as different when a channel is
/// off by more than `tolerance`, and at most `maxFraction` of the pixels may differ (Cairo's
/// antialiasing varies a little between versions). SNIP_UPDATE_GOLDENS=1 rewrites the golden.
inline void expectMatchesGolden(cairo_surface_t* actual, const std::string& name, int tolerance = 24,
                                double maxFraction = 0.005) {
  std::string path = goldenPath(name);
  const char* update = std::getenv("SNIP_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    ASSERT_EQ(cairo_surface_write_to_png(actual, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    return;
  }
  cairo_surface_t* golden = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(golden) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(golden);
    FAIL() << "no golden picture " << path << " (run with SNIP_UPDATE_GOLDENS=1 to make it)";
  }
  // The golden may have been written without alpha; compare in the same format.
  cairo_surface_t* g = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(golden),
                                                  cairo_image_surface_get_height(golden));
  cairo_t* cr = cairo_create(g);
  cairo_set_source_surface(cr, golden, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(golden);
  Difference d = compareSurfaces(actual, g, tolerance);
  cairo_surface_destroy(g);
  int total = cairo_image_surface_get_width(actual) * cairo_image_surface_get_height(actual);
  bool ok = d.sameSize && d.differing <= maxFraction * total;
  if (!ok) {
    std::string out = ::testing::TempDir() + name + "_actual.png";
    cairo_surface_write_to_png(actual, out.c_str());
    ADD_FAILURE() << name << ": " << (d.sameSize ? "" : "size differs; ") << d.differing << " of " << total
                  << " pixels differ (largest channel difference " << d.largest << "); actual picture: " << out;
  }
}

}  // namespace rendertest
