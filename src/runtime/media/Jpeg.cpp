/*
 * Flattens a bitmap onto white into a tightly packed RGB buffer, has libjpeg-turbo compress that
 * buffer in memory, and returns the result as a vector the caller owns. A bitmap without pixels
 * and a failure in the encoder both end in a std::runtime_error that starts with "JPEG: ".
 */
#include "runtime/media/Jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/display/Bitmap.h"

namespace rt {

std::vector<uint8_t> encodeJpeg(const BitmapData& bitmap, int quality) {
  const int w = bitmap.width(), h = bitmap.height();
  if (w <= 0 || h <= 0) throw std::runtime_error("JPEG: the bitmap has no pixels");
  const auto* data = reinterpret_cast<const unsigned char*>(bitmap.pixels());
  const int stride = bitmap.stride();

  // The pixels are premultiplied native-endian ARGB; over white, c + (255 - a) is the colour.
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    unsigned char* out = rgb.data() + static_cast<size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      // Half-transparent red is stored as a = 128, red = 128, so white = 127 and the output is
      // 255, 127, 127. The sum stays within a byte because a premultiplied channel is at most its
      // alpha.
      const unsigned a = p >> 24, white = 255 - a;
      out[3 * x] = static_cast<unsigned char>(((p >> 16) & 0xFF) + white);
      out[3 * x + 1] = static_cast<unsigned char>(((p >> 8) & 0xFF) + white);
      out[3 * x + 2] = static_cast<unsigned char>((p & 0xFF) + white);
    }
  }

  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitCompress(), tjDestroy);
  if (!tj) throw std::runtime_error(std::string("JPEG: ") + tjGetErrorStr2(nullptr));
  // A null buffer and zero size make the library allocate the output itself, so it has to be
  // released with tjFree() on the error path as well as after the copy.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int q = std::clamp(quality, 1, 100);
  if (tjCompress2(tj.get(), rgb.data(), w, w * 3, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, q, TJFLAG_ACCURATEDCT) != 0) {
    std::string message = tjGetErrorStr2(tj.get());
    tjFree(jpeg);
    throw std::runtime_error("JPEG: " + message);
  }
  std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  return bytes;
}

}  // namespace rt
