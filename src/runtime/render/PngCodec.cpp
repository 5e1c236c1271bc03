/*
 * Turns pixel buffers into PNG bytes and back in memory through Cairo's stream functions. Both
 * directions lend the buffer's own pixels to a surface, and the callbacks reach their byte vector
 * or read position through Cairo's untyped closure pointer. A failing Cairo status becomes a
 * PngError.
 */
#include "runtime/render/PngCodec.h"

#include <cairo.h>

#include <cstring>

#include "runtime/render/CairoHandles.h"

namespace rt {

namespace {

struct ReadCursor {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

// Cairo delivers the file in pieces, so each call adds to the end.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* cursor = static_cast<ReadCursor*>(closure);
  // Since `at` never passes the size, the subtraction cannot wrap, as at + length might. A cut-off
  // PNG ends here as a read error.
  if (cursor->bytes->size() - cursor->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, cursor->bytes->data() + cursor->at, length);
  cursor->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> encodePng(const BitmapData& picture) {
  // Cairo only reads the lent pixels here; the buffer is not changed.
  SurfacePtr surface = wrapPixels(const_cast<BitmapData&>(picture));
  if (!surface) throw PngError("cannot lend the picture's pixels to the encoder");
  std::vector<uint8_t> out;
  cairo_status_t st = cairo_surface_write_to_png_stream(surface.get(), appendBytes, &out);
  if (st != CAIRO_STATUS_SUCCESS) throw PngError(std::string("cannot encode a PNG: ") + cairo_status_to_string(st));
  return out;
}

std::shared_ptr<BitmapData> decodePng(const std::vector<uint8_t>& png) {
  ReadCursor cursor{&png};
  SurfacePtr surface(cairo_image_surface_create_from_png_stream(readBytes, &cursor));
  // The status comes before the size, because a failed read also returns a surface, one in an
  // error state.
  cairo_status_t st = cairo_surface_status(surface.get());
  if (st != CAIRO_STATUS_SUCCESS) throw PngError(std::string("not a readable PNG: ") + cairo_status_to_string(st));
  const int w = cairo_image_surface_get_width(surface.get()), h = cairo_image_surface_get_height(surface.get());
  if (w <= 0 || h <= 0 || w > BitmapData::MAX_SIDE || h > BitmapData::MAX_SIDE)
    throw PngError("a PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is out of range");
  auto picture = BitmapData::create(w, h, true, 0);
  SurfacePtr target = wrapPixels(*picture);
  {
    ContextPtr cr = newContext(target.get());
    // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
    cairo_paint(cr.get());
  }
  // The context is gone by now; finishing completes any pending drawing and ends Cairo's use of
  // the pixels before touch() reports the change.
  cairo_surface_finish(target.get());
  picture->touch();
  return picture;
}

}  // namespace rt
