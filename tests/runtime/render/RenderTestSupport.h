#pragma once
// Shared helpers of the renderer tests: pixels of image surfaces and their comparison.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../support/Golden.h"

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

using golden::compareSurfaces;
using golden::Difference;

}  // namespace rendertest
