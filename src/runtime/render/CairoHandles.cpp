/*
 * Makes Cairo surfaces and contexts already wrapped in owning handles, and frees them when the
 * handles go.
 */
#include "runtime/render/CairoHandles.h"

#include <cairo.h>

#include "runtime/display/Bitmap.h"

namespace rt {

// Cairo counts references: a handle gives up its own, and a surface lives on while a context still
// holds it.
void CairoDeleter::operator()(cairo_t* cr) const { cairo_destroy(cr); }
void CairoDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
void CairoDeleter::operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }

SurfacePtr newImageSurface(int w, int h) {
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  // Cairo reports failure through a surface in an error state, not a null pointer, so the status
  // decides.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

ContextPtr newContext(cairo_surface_t* s) { return ContextPtr(cairo_create(s)); }

SurfacePtr wrapPixels(BitmapData& data) {
  return SurfacePtr(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data.pixels()),
                                                        CAIRO_FORMAT_ARGB32, data.width(), data.height(),
                                                        data.stride()));
}

}  // namespace rt
