// BitmapData::draw: a display object's subtree drawn into a pixel buffer by the renderer's
// tree walk. As in the runtimes the game was written for, the source's own matrix, alpha,
// colour transform, filters, mask and blend mode are left out; its children keep theirs.
#include <cairo.h>

#include "runtime/display/Bitmap.h"
#include "runtime/render/RenderPass.h"

namespace rt {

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
  if (group) cairo_push_group(cr);
  {
    RenderPass pass(cr);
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
