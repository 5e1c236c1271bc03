#pragma once
// JPEG encoding of bitmaps with libjpeg-turbo.
// Does: baseline JPEG, 4:4:4 sampling, any quality 1..100; transparent pixels are laid on
// white (a JPEG has no alpha). Does not: decode, write files, keep metadata.
#include <cstdint>
#include <vector>

namespace rt {

class BitmapData;

/// The bitmap's pixels as JPEG bytes at `quality` (clamped to 1..100). Throws
/// std::runtime_error with the encoder's message when encoding fails.
std::vector<uint8_t> encodeJpeg(const BitmapData& bitmap, int quality = 100);

}  // namespace rt
