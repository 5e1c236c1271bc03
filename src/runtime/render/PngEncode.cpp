/*
 * Copies a picture into an image surface that Cairo allocates, then collects the PNG that Cairo
 * writes from it. A failure at either step is thrown with its cause.
 */
#include "runtime/render/PngEncode.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "runtime/render/CairoHandles.h"

namespace rt {

std::vector<uint8_t> encodePng(const BitmapData& picture) {
  // RGB24 ignores the top byte of each pixel, so an opaque picture is written without an alpha
  // channel.
  SurfacePtr surface(cairo_image_surface_create(picture.transparent() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                picture.width(), picture.height()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("encodePng: cannot make a picture of " + std::to_string(picture.width()) + " x " +
                             std::to_string(picture.height()));
  // Both formats keep a pixel in 32 bits of the same layout as BitmapData; only the rows' stride may differ.
  cairo_surface_flush(surface.get());
  unsigned char* rows = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  // Rows are copied one by one because Cairo chooses its own stride. The destination offset counts
  // bytes, the source offset whole pixels.
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(rows + static_cast<size_t>(y) * stride, picture.pixels() + static_cast<size_t>(y) * picture.width(),
                static_cast<size_t>(picture.stride()));
  // Cairo must be told that its pixels were changed directly before it reads them again.
  cairo_surface_mark_dirty(surface.get());
  std::vector<uint8_t> bytes;
  // Without captures the lambda converts to the plain function pointer Cairo takes; the vector
  // comes in through the closure.
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_status_t st = cairo_surface_write_to_png_stream(surface.get(), append, &bytes);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(std::string("encodePng: ") + cairo_status_to_string(st));
  return bytes;
}

}  // namespace rt
