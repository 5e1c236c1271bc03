#pragma once
// Pictures as PNG files' bytes.
#include <cstdint>
#include <vector>

#include "runtime/display/Bitmap.h"

namespace rt {

/// The PNG bytes of `picture`, with its alpha when it is transparent. Throws
/// std::runtime_error naming what failed.
std::vector<uint8_t> encodePng(const BitmapData& picture);

}  // namespace rt
