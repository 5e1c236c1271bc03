/*
 * Paints one text field from back to front: background, border, selection, glyphs, caret. The
 * layout supplies the selection and caret rectangles and draws the text, while colours set here
 * pass through the colour transform first. The save and restore pair keeps the clip and the
 * translation from reaching the caller.
 */
#include "runtime/render/TextDraw.h"

#include <cairo.h>

#include "runtime/text/TextLayout.h"

namespace rt {

void drawTextField(cairo_t* cr, const TextField& field, const ColorTransform& ct, bool focused) {
  auto setColor = [&](uint32_t rgb, double a) {
    uint32_t out;
    double alpha;
    ct.apply(rgb, a, out, alpha);
    cairo_set_source_rgba(cr, ((out >> 16) & 0xFF) / 255.0, ((out >> 8) & 0xFF) / 255.0, (out & 0xFF) / 255.0, alpha);
  };
  const double boxW = field.boxWidth(), boxH = field.boxHeight();
  cairo_save(cr);
  if (field.background()) {
    setColor(field.backgroundColor(), 1);
    cairo_rectangle(cr, 0, 0, boxW, boxH);
    cairo_fill(cr);
  }
  if (field.border() && boxW >= 1 && boxH >= 1) {
    setColor(field.borderColor(), 1);
    cairo_set_line_width(cr, 1);
    // The half-unit inset keeps the 1-wide stroke inside the box: at width 100 the path runs from
    // 0.5 to 99.5 and the stroke covers 0 to 100.
    cairo_rectangle(cr, 0.5, 0.5, boxW - 1, boxH - 1);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, 0, 0, boxW, boxH);
  cairo_clip(cr);
  // Moved after the clip is set, so scrolling shifts the text while the clip stays on the box.
  cairo_translate(cr, TextField::GUTTER - field.textScrollX(), TextField::GUTTER);
  const TextLayout& layout = field.textLayout();
  const bool input = field.type() == TextFieldType::Input;
  const bool showSelection = focused && (input || field.selectable());
  const int begin = field.selectionBeginIndex(), end = field.selectionEndIndex();
  if (showSelection && begin < end) {
    setColor(0x3399FF, 0.4);
    for (const Rect& r : layout.selectionRects(begin, end)) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    // One fill for all the rectangles, so overlapping ones do not blend twice.
    cairo_fill(cr);
  }
  layout.draw(cr, ct);
  if (focused && input) {
    Rect r = layout.caretRect(field.caretIndex());
    const auto& runs = field.runs();
    setColor(runs.empty() ? field.defaultTextFormat().color : runs.front().format.color, 1);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace rt
