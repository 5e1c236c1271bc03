#pragma once
// What the renderer remembers of one display object between frames.
#include <cstdint>

#include "runtime/display/Geom.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

struct RenderCache {
  RenderCache() = default;
  RenderCache(const RenderCache&) = delete;
  RenderCache& operator=(const RenderCache&) = delete;
  ~RenderCache();

  /// Stage-space bounds where the object (with its subtree) was last drawn.
  Rect lastStageBounds;
  // A cached picture of the subtree (bitmap caching), valid for one version and transform.
  cairo_surface_t* bitmap = nullptr;
  uint64_t bitmapVersion = 0;
  Matrix bitmapMatrix;  // device transform the picture was drawn with, without translation
  double bitmapOriginX = 0, bitmapOriginY = 0;  // device position of the picture's top-left
  double bitmapTx = 0, bitmapTy = 0;  // device translation it was drawn at
};

}  // namespace rt
