#pragma once
// Blurs an 8-bit alpha plane with repeated box passes, which approach a gaussian.
#include <cstdint>

namespace rt {

/// Blurs `data` (w × h bytes, rows `stride` apart) in place: `passes` box passes of
/// radius rx across and ry down (radius 0 leaves that direction alone). Pixels beyond the
/// edges count as `outside`.
void boxBlurAlpha(uint8_t* data, int w, int h, int stride, int rx, int ry, int passes, uint8_t outside = 0);

}  // namespace rt
