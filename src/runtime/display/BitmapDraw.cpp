// BitmapData::draw: a display object's subtree drawn into a pixel buffer by the renderer's
// tree walk. As in the runtimes the game was written for, the source's own matrix, alpha,
// colour transform, filters, mask and blend mode are left out; its children keep theirs.
#include <cairo.h>

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/RenderPass.h"

namespace rt {

namespace {

// A drawn filter may reach past the bounds of what it filters.
bool childrenHaveFilters(const DisplayObject& o) {
  if (!o.isContainer()) return false;
  for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children())
    if (!c->filters().empty() || childrenHaveFilters(*c)) return true;
  return false;
}

/// Clips `cr` to the whole pixels that drawing `source` with `matrix` can touch, when they are
/// known: outside them a blended group is transparent and leaves the buffer as it is, so the
/// group and its composite need cover no more (an erase brush touches a few hundred pixels of
/// a stage-sized layer).
void clipToDrawnPixels(cairo_t* cr, const DisplayObject& source, const Matrix& matrix) {
  if (childrenHaveFilters(source)) return;
  Rect local = source.getBounds(&source);
  if (local.isEmpty()) return;
  Rect r = matrix.applyRect(local);
  if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
    return;
  constexpr double ANTIALIAS_MARGIN = 2;  // px an edge's coverage may spill past its bounds
  const double left = std::floor(r.x - ANTIALIAS_MARGIN), top = std::floor(r.y - ANTIALIAS_MARGIN);
  const double right = std::ceil(r.right() + ANTIALIAS_MARGIN), bottom = std::ceil(r.bottom() + ANTIALIAS_MARGIN);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
}

}  // namespace

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform& ct, BlendMode mode,
                      const std::optional<Rect>& clip, bool smoothing) {
  // An opaque buffer has no alpha to erase.
  if (mode == BlendMode::Erase && !_transparent) return;
  cairo_t* cr = cairo_create(_surface);
  if (clip) {
    cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
    cairo_clip(cr);
  }
  bool group = mode != BlendMode::Normal && mode != BlendMode::Layer;
  if (group) {
    clipToDrawnPixels(cr, source, matrix);
    cairo_push_group(cr);
  }
  {
    RenderCaches caches;
    RenderPass pass(cr, caches);
    pass.setSmoothing(smoothing);
    if (Stage* s = source.stage()) pass.setQuality(s->quality());
    pass.drawSource(source, matrix, ct);
  }
  if (group) {
    cairo_pop_group_to_source(cr);
    switch (mode) {
      case BlendMode::Erase: cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT); break;
      case BlendMode::Multiply: cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY); break;
      case BlendMode::Screen: cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN); break;
      case BlendMode::Add: cairo_set_operator(cr, CAIRO_OPERATOR_ADD); break;
      default: break;
    }
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_mark_dirty(_surface);
  touch();
}

}  // namespace rt
