// Frame times of a real recorded session: the whole game replays a recording headless while
// a stage renderer draws every tick at the asked size, as the window does. Each frame is
// timed with its tick (tick and render together) and sorted by what the player was doing:
// entering Play, Next, comb strokes (the first frames of the first one apart), the release of
// a scissors cut. An expose (a whole redraw of a screen that stands, the renderer's pictures
// kept), a whole redraw with nothing kept, and the floor (a plain Cairo loop over the same
// paths of the same screen, one thread) are timed at the end of the first scene.
//   bench_session_frames [WxH] [session.jsonl] [repeats] [static:0]
// static:0 draws without the picture of the static art, for comparison.
// Prints medians and 90th percentiles in ms; run it pinned (taskset) and repeat.
// SNIP_BENCH_FRAMES=1 also prints every frame of a stroke (tick, render, pixels redrawn) to
// stderr; SNIP_BENCH_COLLECT=A-B under callgrind (--instr-atstart=no --collect-atstart=no)
// counts only the ticks and renders of frames A to B, to see what a kind of frame costs.
#include <cairo.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/HairEngine.h"
#include "game/Main.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Random.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/TextDraw.h"
#include "runtime/shell/Replay.h"

using namespace rt;

namespace {

// The steady clock can't jump when the wall time is set. Its zero point is arbitrary, so a reading
// means something just as a difference between two of them.
double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Nearest-rank percentile without interpolation. It takes a copy, so sorting leaves the caller's
// frame order alone. An empty list gives 0; p = 0 gives the smallest value and p = 1 the largest.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Adding 0.5 before the cast rounds to the nearest index. With 5 values, p = 0.5 gives 2.5, so
  // index 2, and p = 0.9 gives 4.1, so index 4, the largest. With 4 values the median is the upper
  // of the two middle ones.
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

// --- the floor: every visible path, bitmap and text of the tree in one plain Cairo loop ------

struct FloorItem {
  // Maps the object's own coordinates straight to device pixels, with the parents' matrices
  // already multiplied in.
  cairo_matrix_t m;
  // Borrowed from the display tree, so an item must not outlive the tree, nor a change to the
  // object's paths while the list is in use.
  const DisplayObject* object;
  std::vector<cairo_pattern_t*> patterns;  // per path: its gradient, or null
  // A Cairo view over the bitmap's own pixels, not a copy. Both this and the patterns are released
  // by floorMs, as the struct has no destructor.
  cairo_surface_t* bitmap = nullptr;
};

// The caller owns the returned pattern. A radial gradient runs from a circle of radius 0 at the
// focal point to the full circle round the centre.
cairo_pattern_t* gradientPattern(const Gradient& g) {
  cairo_pattern_t* p = g.type == Gradient::Type::Linear
                           ? cairo_pattern_create_linear(g.p0.x, g.p0.y, g.p1.x, g.p1.y)
                           : cairo_pattern_create_radial(g.focal.x, g.focal.y, 0, g.center.x, g.center.y, g.radius);
  for (const auto& s : g.stops)
    cairo_pattern_add_color_stop_rgba(p, s.offset, ((s.rgb >> 16) & 0xFF) / 255.0, ((s.rgb >> 8) & 0xFF) / 255.0,
                                      (s.rgb & 0xFF) / 255.0, s.alpha);
  // Cairo's pattern matrix goes from the shape's space to the gradient's, the opposite way to
  // g.matrix, hence the inverse.
  Matrix inv = g.matrix.inverted();
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
  cairo_pattern_set_matrix(p, &cm);
  return p;
}

// Walks the tree depth first and adds a parent before its children, which gives back-to-front
// paint order. Patterns and surfaces are made here so that the timed loop in floorMs doesn't pay
// for them.
void flatten(const DisplayObject& o, const Matrix& parent, std::vector<FloorItem>& out) {
  // Returning here also drops the children, so a hidden or fully transparent container takes its
  // whole subtree out of the list.
  if (!o.visible() || o.isMask() || o.alpha() <= 0 || o.colorTransform().alphaMultiplier <= 0) return;
  Matrix m = o.matrix().then(parent);
  FloorItem item{{}, &o, {}};
  cairo_matrix_init(&item.m, m.a, m.b, m.c, m.d, m.tx, m.ty);
  if (const Graphics* g = o.graphicsIfAny())
    for (const auto& p : g->paths()) {
      const Gradient* gr = p.fill && p.fill->gradient ? p.fill->gradient.get() : nullptr;
      // A path without a gradient still gets a null entry, because floorDraw finds the pattern by
      // the path's position.
      item.patterns.push_back(gr ? gradientPattern(*gr) : nullptr);
    }
  if (auto b = dynamic_cast<const Bitmap*>(&o); b && b->bitmapData()) {
    const auto& d = *b->bitmapData();
    // Cairo asks for a writable pointer, but the surface serves just as a source here, so the
    // pixels behind the const_cast are not written.
    item.bitmap =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(d.pixels())),
                                            CAIRO_FORMAT_ARGB32, d.width(), d.height(), d.stride());
  }
  out.push_back(std::move(item));
  if (o.isContainer())
    for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) flatten(*c, m, out);
}

void floorDraw(cairo_t* cr, const std::vector<FloorItem>& items, const Rect& screen) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  // SOURCE replaces what the previous repeat left on the target instead of blending with it. OVER
  // is set again before the objects are drawn.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (const auto& it : items) {
    // This replaces the matrix rather than adding to it, so no save and restore is needed between
    // items.
    cairo_set_matrix(cr, &it.m);
    if (auto t = dynamic_cast<const TextField*>(it.object)) {
      drawTextField(cr, *t, ColorTransform{}, false);
      continue;
    }
    if (it.bitmap) {
      cairo_set_source_surface(cr, it.bitmap, 0, 0);
      cairo_paint(cr);
      continue;
    }
    const Graphics* g = it.object->graphicsIfAny();
    if (!g) continue;
    size_t i = 0;
    for (const auto& p : g->paths()) {
      // The index moves on before the bounds test below can skip the path; otherwise later paths
      // would get the wrong pattern.
      cairo_pattern_t* pat = it.patterns[i++];
      // A path with a line is tested by its stroke bounds, so an outline reaching into the screen
      // is still drawn when the fill alone lies outside.
      Rect b = p.line ? p.strokeBounds : p.fillBounds;
      Matrix m{it.m.xx, it.m.yx, it.m.xy, it.m.yy, it.m.x0, it.m.y0};
      if (!m.applyRect(b).intersects(screen)) continue;
      cairo_new_path(cr);
      // Cairo has no quadratic curve, and the conversion below needs the curve's start point, so
      // the last end point is kept here.
      Point pen{0, 0};
      for (const auto& c : p.cmds) {
        switch (c.op) {
          case PathOp::Move:
            cairo_move_to(cr, c.x1, c.y1);
            pen = {c.x1, c.y1};
            break;
          case PathOp::Line:
            cairo_line_to(cr, c.x1, c.y1);
            pen = {c.x1, c.y1};
            break;
          case PathOp::Quad:
            // The same curve as a cubic: each control point lies two thirds of the way from an end
            // to the quadratic's control point. From (0,0) over (3,3) to (6,0), the cubic's
            // control points are (2,2) and (4,2).
            cairo_curve_to(cr, pen.x + 2.0 / 3 * (c.x1 - pen.x), pen.y + 2.0 / 3 * (c.y1 - pen.y),
                           c.x2 + 2.0 / 3 * (c.x1 - c.x2), c.y2 + 2.0 / 3 * (c.y1 - c.y2), c.x2, c.y2);
            pen = {c.x2, c.y2};
            break;
          case PathOp::Cubic:
            cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
            pen = {c.x3, c.y3};
            break;
          case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
      }
      if (p.fill) {
        if (pat)
          cairo_set_source(cr, pat);
        else
          cairo_set_source_rgba(cr, ((p.fill->rgb >> 16) & 0xFF) / 255.0, ((p.fill->rgb >> 8) & 0xFF) / 255.0,
                                (p.fill->rgb & 0xFF) / 255.0, p.fill->alpha);
        cairo_set_fill_rule(cr, p.fill->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        // A plain fill clears the current path, so it is preserved when a line has to follow.
        // Filling first puts the line on top.
        if (p.line)
          cairo_fill_preserve(cr);
        else
          cairo_fill(cr);
      }
      if (p.line) {
        // The width is in the object's units and scales with its matrix. A thickness of 0 would
        // draw nothing in Cairo, so 0.5 is the least.
        cairo_set_line_width(cr, std::max(p.line->thickness, 0.5));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, ((p.line->rgb >> 16) & 0xFF) / 255.0, ((p.line->rgb >> 8) & 0xFF) / 255.0,
                              (p.line->rgb & 0xFF) / 255.0, p.line->alpha);
        cairo_stroke(cr);
      }
    }
  }
}

// Flattens the stage once, then draws the same list repeatedly and returns the fastest run, the
// one least disturbed by other work on the machine. The stage must not tick in between, since the
// items point into it.
double floorMs(Stage& stage, int w, int h, int repeats) {
  std::vector<FloorItem> items;
  flatten(stage, Matrix::scaling(w / 720.0, h / 480.0), items);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(target);
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    double t0 = nowMs();
    floorDraw(cr, items, {0, 0, double(w), double(h)});
    // The flush is inside the timed part, so drawing that Cairo may have put off is counted too.
    cairo_surface_flush(target);
    times.push_back(nowMs() - t0);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  // Destroying a bitmap surface frees just Cairo's view; the pixels stay with their BitmapData.
  for (auto& it : items) {
    for (auto* p : it.patterns)
      if (p) cairo_pattern_destroy(p);
    if (it.bitmap) cairo_surface_destroy(it.bitmap);
  }
  return percentile(times, 0);
}

// Adds up the rectangles one by one, so where two overlap the shared pixels count twice.
double area(const std::vector<Rect>& rects) {
  double a = 0;
  for (const auto& r : rects) a += r.width * r.height;
  return a;
}

// Times whole redraws and returns the fastest. Whether kept pictures help depends on the renderer
// passed in: main gives it the session's own renderer once and a new one without pictures once.
double renderAllMs(Stage& stage, StageRenderer& r, cairo_surface_t* target, int repeats) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    double t0 = nowMs();
    r.renderAll(target);
    times.push_back(nowMs() - t0);
  }
  (void)stage;
  return percentile(times, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int w = 1920, h = 1080;
  // An argument that doesn't match leaves the defaults standing, and "800" alone changes the width
  // but keeps the height of 1080.
  if (argc > 1) std::sscanf(argv[1], "%dx%d", &w, &h);
  std::string session = argc > 2 ? argv[2] : defaultArtDir() + "/../../tests/sessions/all_tools.jsonl";
  int repeats = argc > 3 ? std::atoi(argv[3]) : 5;
  bool staticArt = !(argc > 4 && std::string(argv[4]) == "static:0");
  auto loaded = loadReplayFile(session);
  if (auto* e = std::get_if<std::string>(&loaded)) {
    std::fprintf(stderr, "%s\n", e->c_str());
    return 2;
  }
  const Replay& replay = std::get<Replay>(loaded);

  Runtime runtime;
  setTraceToStderr(false);
  // Seeded before the game is created, so that random choices made while it sets up repeat from
  // run to run as well. A recording without a seed uses 1.
  Random::seed(replay.seed.value_or(1));
  auto stage = Stage::create();
  // The stage is 720 × 480 units. The floor uses the same two factors, so both draw at the same
  // size.
  stage->setDeviceScale(w / 720.0, h / 480.0);
  auto main = Game::addTo(*stage);
  StageRenderer renderer(*stage);
  renderer.setStaticArt(staticArt);
  renderer.setDeviceSize(w, h);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Draws the opening screen once outside the timing, so tick 0 isn't charged for the first
  // picture.
  renderer.render(target);

  std::map<std::string, std::vector<double>> frames;
  ReplayPlayer player(replay.events);
  bool down = false, seenComb = false;
  int combFrame = 0;
  std::string strokeTool = "none";
  double expose = 0, fresh = 0, floor1 = 0;
  uint64_t end = replay.endTick() + 40;
  // Starts as an empty range: no tick in the loop reaches UINT64_MAX, so nothing is collected
  // unless the variable sets both ends.
  uint64_t collectFrom = UINT64_MAX, collectTo = 0;
  if (const char* c = std::getenv("SNIP_BENCH_COLLECT"))
    std::sscanf(c, "%llu-%llu", reinterpret_cast<unsigned long long*>(&collectFrom),
                reinterpret_cast<unsigned long long*>(&collectTo));
  for (uint64_t tick = 0; tick < end; ++tick) {
    bool released = false, pressed = false;
    // Input is queued before the tick that handles it, and the callback notes presses and releases
    // so this frame can be sorted below.
    player.queueDue(*stage, [&](const ReplayEvent& e) {
      if (e.type == ReplayEvent::Type::Down) pressed = true;
      if (e.type == ReplayEvent::Type::Up) released = true;
    });
    auto engine = main->gameEngine();
    // Read before the tick runs, so a press is filed under the tool held when it arrived, even if
    // the tick then changes it.
    std::string tool = engine ? engine->currentTool() : "none";
    bool collect = tick >= collectFrom && tick <= collectTo;
    if (collect && tick == collectFrom) CALLGRIND_START_INSTRUMENTATION;
    // Switches collecting on here and off again after the render, so the bookkeeping between
    // frames isn't counted. Instrumentation itself starts at the first frame of the range and
    // stops at the last.
    if (collect) CALLGRIND_TOGGLE_COLLECT;
    double t0 = nowMs();
    stage->tick();
    double t1 = nowMs();
    auto redrawn = renderer.render(target);
    if (collect) CALLGRIND_TOGGLE_COLLECT;
    if (collect && tick == collectTo) CALLGRIND_STOP_INSTRUMENTATION;
    // Taken before the printing and sorting below, which therefore add nothing to the frame's
    // time.
    double ms = nowMs() - t0, drawMs = nowMs() - t1, tickMs = t1 - t0;
    if (std::getenv("SNIP_BENCH_FRAMES") && (pressed || released || down))
      std::fprintf(stderr, "tick %llu %s%s tool=%s tick %.2f render %.2f redrawn %.0f px\n", (unsigned long long)tick,
                   pressed ? "down " : "", released ? "up " : "", strokeTool.c_str(), tickMs, drawMs, area(redrawn));
    // Set before the sorting, while down is cleared after it, so both the press frame and the
    // release frame belong to the stroke. A press and release within one tick still count as one
    // frame.
    if (pressed) down = true, strokeTool = tool;
    // These windows are fixed tick numbers, so another session file is sorted by them too,
    // whatever its player was doing then.
    if (tick >= 2 && tick <= 8) frames["enter_play"].push_back(ms);
    if (tick >= 663 && tick <= 668) frames["next"].push_back(ms);
    if (tick >= 2 && tick <= 8) frames["enter_play (render)"].push_back(drawMs);
    if (tick >= 663 && tick <= 668) frames["next (render)"].push_back(drawMs);
    if (down && strokeTool == "comb") {
      frames["comb_stroke (render)"].push_back(drawMs);
      frames["comb_stroke"].push_back(ms);
      if (!seenComb && combFrame < 3) frames["comb_first3"].push_back(ms);
      // The count goes up in the second test, so both lists take the same frames: 0, 1 and 2 of
      // the first comb stroke. seenComb then closes them for later strokes.
      if (!seenComb && combFrame++ < 3) frames["comb_first3 (tick)"].push_back(tickMs);
    }
    if (released && strokeTool == "scissors") frames["scissors_release"].push_back(ms);
    if (released && strokeTool == "scissors") frames["scissors_release (render)"].push_back(drawMs);
    if (released && strokeTool == "scissors") frames["scissors_release (tick)"].push_back(tickMs);
    if (released) {
      down = false;
      if (strokeTool == "comb") seenComb = true;
    }
    // The end of the first scene, before undo: the screen stands.
    if (tick == 305) {
      // This tick's times are already stored, so the extra redraws don't enter the frame lists.
      // The session's renderer goes first, with the pictures it has built up so far.
      expose = renderAllMs(*stage, renderer, target, repeats);
      StageRenderer plain(*stage);
      plain.setAutoPictures(false);
      plain.setDeviceSize(w, h);
      // The second renderer gets a surface of its own, which leaves the session's target as its
      // renderer last drew it.
      cairo_surface_t* other = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      fresh = renderAllMs(*stage, plain, other, repeats);
      cairo_surface_destroy(other);
      floor1 = floorMs(*stage, w, h, repeats);
      renderer.render(target);
    }
  }
  std::printf("%dx%d floor %.2f ms; expose %.2f ms (%.2f x floor); whole redraw, nothing kept %.2f ms (%.2f x)\n", w, h,
              floor1, expose, expose / floor1, fresh, fresh / floor1);
  // The map sorts by name, so a kind's total comes just before its "(render)" and "(tick)" lines.
  // A kind that never occurred has no entry and prints nothing.
  for (const auto& [name, v] : frames) {
    double med = percentile(v, 0.5), p90 = percentile(v, 0.9), mx = percentile(v, 1);
    std::printf("%-26s n=%-4zu median %6.2f  p90 %6.2f  max %6.2f ms  (median %.2f x floor)\n", name.c_str(), v.size(),
                med, p90, mx, med / floor1);
  }
  cairo_surface_destroy(target);
  return 0;
}
