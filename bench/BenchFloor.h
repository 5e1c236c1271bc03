#pragma once
// The floor a renderer's figures are read against: a plain Cairo loop over the same paths,
// text and bitmaps as a display tree holds, with nothing kept between frames and no effects
// (masks, filters and blend modes left out). A renderer at 1.0 × the floor draws what a
// hand-written loop would; below it, it is drawing less than everything.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/TextField.h"
#include "runtime/render/TextDraw.h"

namespace bench {

/// The visible tree as a flat list of what to draw, each with its matrix to the device.
class PlainFloor {
 public:
  PlainFloor(const rt::DisplayObject& root, const rt::Matrix& toDevice) { flatten(root, toDevice); }
  ~PlainFloor() {
    for (auto& it : _items)
      for (auto* p : it.patterns) cairo_pattern_destroy(p);
  }
  PlainFloor(const PlainFloor&) = delete;
  PlainFloor& operator=(const PlainFloor&) = delete;

  /// Paints the background and draws every item into `cr`.
  void draw(cairo_t* cr, uint32_t background = 0xFFFFFF) const {
    // The same 4 × 4 antialiasing the runtime uses at high quality.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setRgb(cr, background, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const auto& it : _items) drawItem(cr, it);
  }

  /// The least time of `rounds` whole draws at `width` × `height`, in milliseconds.
  double bestMs(int width, int height, int rounds = 5) const {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
      auto start = std::chrono::steady_clock::now();
      draw(cr);
      cairo_surface_flush(target);
      best =
          std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    return best;
  }

 private:
  struct Item {
    rt::Matrix m;
    const rt::DisplayObject* object;
    std::vector<cairo_pattern_t*> patterns;  // one per gradient-filled path, in path order
  };

  static void setRgb(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
  }

  static cairo_pattern_t* pattern(const rt::Gradient& g) {
    cairo_pattern_t* p = g.type == rt::Gradient::Type::Radial
                             ? cairo_pattern_create_radial(g.focal.x, g.focal.y, 0, g.center.x, g.center.y, g.radius)
                             : cairo_pattern_create_linear(g.p0.x, g.p0.y, g.p1.x, g.p1.y);
    for (const auto& s : g.stops)
      cairo_pattern_add_color_stop_rgba(p, s.offset, ((s.rgb >> 16) & 0xFF) / 255.0, ((s.rgb >> 8) & 0xFF) / 255.0,
                                        (s.rgb & 0xFF) / 255.0, s.alpha);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, g.matrix.a, g.matrix.b, g.matrix.c, g.matrix.d, g.matrix.tx, g.matrix.ty);
    if (cairo_matrix_invert(&cm) == CAIRO_STATUS_SUCCESS) cairo_pattern_set_matrix(p, &cm);
    return p;
  }

  void flatten(const rt::DisplayObject& o, const rt::Matrix& parent) {
    if (!o.visible() || o.isMask()) return;
    rt::Matrix m = o.matrix().then(parent);
    Item item{m, &o, {}};
    if (const rt::Graphics* g = o.graphicsIfAny())
      for (const auto& p : g->paths())
        if (p.fill && p.fill->gradient) item.patterns.push_back(pattern(*p.fill->gradient));
    _items.push_back(std::move(item));
    if (o.isContainer())
      for (const auto& c : static_cast<const rt::DisplayObjectContainer&>(o).children()) flatten(*c, m);
  }

  static void drawItem(cairo_t* cr, const Item& it) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, it.m.a, it.m.b, it.m.c, it.m.d, it.m.tx, it.m.ty);
    cairo_set_matrix(cr, &cm);
    if (auto t = dynamic_cast<const rt::TextField*>(it.object)) {
      cairo_save(cr);
      rt::drawTextField(cr, *t, rt::ColorTransform{}, false);
      cairo_restore(cr);
      return;
    }
    if (auto b = dynamic_cast<const rt::Bitmap*>(it.object); b && b->bitmapData()) {
      auto& d = *b->bitmapData();
      cairo_surface_t* s =
          cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(d.pixels())),
                                              CAIRO_FORMAT_ARGB32, d.width(), d.height(), d.stride());
      cairo_set_source_surface(cr, s, 0, 0);
      cairo_paint(cr);
      cairo_surface_destroy(s);
      return;
    }
    const rt::Graphics* g = it.object->graphicsIfAny();
    if (!g) return;
    size_t pat = 0;
    for (const auto& p : g->paths()) {
      cairo_new_path(cr);
      for (const auto& c : p.cmds) {
        if (c.op == rt::PathOp::Move)
          cairo_move_to(cr, c.x1, c.y1);
        else if (c.op == rt::PathOp::Line)
          cairo_line_to(cr, c.x1, c.y1);
        else if (c.op == rt::PathOp::Cubic)
          cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        else if (c.op == rt::PathOp::Close)
          cairo_close_path(cr);
      }
      if (p.fill) {
        if (p.fill->gradient)
          cairo_set_source(cr, it.patterns[pat++]);
        else
          setRgb(cr, p.fill->rgb, p.fill->alpha);
        cairo_set_fill_rule(cr, p.fill->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (p.line)
          cairo_fill_preserve(cr);
        else
          cairo_fill(cr);
      }
      if (p.line) {
        cairo_set_line_width(cr, p.line->thickness);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setRgb(cr, p.line->rgb, p.line->alpha);
        cairo_stroke(cr);
      }
    }
  }

  std::vector<Item> _items;
};

/// The floor of a full draw of `root` at `width` × `height` (the stage's 720 × 480 stretched
/// to it), timed now; a benchmark reports its own time against it.
inline double floorMs(const rt::DisplayObject& root, int width, int height) {
  PlainFloor floor(root, rt::Matrix::scaling(width / 720.0, height / 480.0));
  return floor.bestMs(width, height);
}

/// Sets "floor_ms" and "x_floor" (the benchmark's mean time per iteration over the floor).
inline void reportFloor(benchmark::State& state, double floor, double msPerIteration) {
  state.counters["floor_ms"] = floor;
  state.counters["x_floor"] = floor > 0 ? msPerIteration / floor : 0;
}

}  // namespace bench
