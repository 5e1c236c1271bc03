// A display object's subtree drawn into a pixel buffer by the renderer's tree walk, on an
// image surface lent the buffer's pixels.
#include "runtime/render/BitmapDraw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/BlendOperator.h"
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

/// The buffer pixels that drawing `source` with `matrix` may change: its subtree's bounds as
/// the renderer measures them (strokes' joins and the reach of filters included), plus the
/// antialiased edges; the whole buffer when they cannot be told.
Rect reachedPixels(RenderCaches& caches, const BitmapData& target, const DisplayObject& source, const Matrix& matrix) {
  double reach = 0;
  const Rect local = caches.localBounds(source, &reach);
  if (local.width <= 0 && local.height <= 0) return {};
  constexpr double ANTIALIAS_MARGIN = 2;
  const Rect r = matrix.applyRect({local.x, local.y, std::max(local.width, 1e-9), std::max(local.height, 1e-9)})
                     .inflated(reach + ANTIALIAS_MARGIN);
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
    return target.rect();
  return r.roundedOut().intersected(target.rect());
}

}  // namespace

void drawIntoBitmap(BitmapData& target, const DisplayObject& source, const Matrix& matrix, const ColorTransform& ct,
                    BlendMode mode, const std::optional<Rect>& clip, bool smoothing) {
  // An opaque buffer has no alpha to erase.
  if (mode == BlendMode::Erase && !target.transparent()) return;
  // What the walk learns of the source is only good for this drawing.
  RenderCaches caches;
  Rect reached = reachedPixels(caches, target, source, matrix);
  if (clip) reached = reached.intersected(clip->roundedOut());
  {
    SurfacePtr surface = wrapPixels(target);
    ContextPtr held = newContext(surface.get());
    cairo_t* cr = held.get();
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
      RenderPass pass(cr, caches);
      pass.setSmoothing(smoothing);
      if (Stage* s = source.stage()) pass.setQuality(s->quality());
      pass.drawSource(source, matrix, ct);
    }
    if (group) {
      cairo_pop_group_to_source(cr);
      cairo_set_operator(cr, operatorFor(mode));
      cairo_paint(cr);
    }
    held.reset();
    cairo_surface_finish(surface.get());
  }
  target.touch(reached);
}

}  // namespace rt
