#include "runtime/render/RenderCache.h"

#include <cairo.h>

namespace rt {

RenderCache::~RenderCache() {
  if (bitmap) cairo_surface_destroy(bitmap);
  if (tinted) cairo_surface_destroy(tinted);
  clearGradients();
}

void RenderCache::clearGradients() {
  for (auto& g : gradients) cairo_pattern_destroy(g.pattern);
  gradients.clear();
}

}  // namespace rt
