#pragma once
// Pixel buffers as PNG bytes in memory, for records that keep a picture beside their data.
// Does: encodes and decodes 32-bit pictures with alpha through Cairo's PNG streams; a
// buffer's premultiplied pixels come back the same after a round trip. Does not: read or
// write files, keep any other PNG format than what Cairo reads.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "runtime/display/Bitmap.h"

namespace rt {

/// Bytes that are no PNG picture Cairo can read, or one larger than BitmapData::MAX_SIDE.
class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The PNG bytes of `picture`, with its alpha. Throws PngError when Cairo cannot encode it.
std::vector<uint8_t> encodePng(const BitmapData& picture);
/// A new transparent buffer holding the picture of `png`. Throws PngError naming what failed.
std::shared_ptr<BitmapData> decodePng(const std::vector<uint8_t>& png);

}  // namespace rt
