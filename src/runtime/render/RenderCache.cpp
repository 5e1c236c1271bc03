#include "runtime/render/RenderCache.h"

#include <cairo.h>

namespace rt {

RenderCache::~RenderCache() {
  if (bitmap) cairo_surface_destroy(bitmap);
}

}  // namespace rt
