#include "runtime/render/RenderPass.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <numbers>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/render/AlphaBlur.h"
#include "runtime/render/BlendOperator.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/RenderThreads.h"
#include "runtime/render/TextDraw.h"

namespace rt {

namespace {

// Device pixels added around every object's bounds for antialiased edges.
constexpr double AA_MARGIN = 2;
// Deeper nesting of layers than this is a broken tree (or a mask cycle), not art.
constexpr int MAX_DEPTH = 256;
// A cached picture larger than this (in pixels) is not kept.
constexpr double MAX_CACHE_PIXELS = 4096.0 * 4096.0;
// Automatic pictures: a subtree gets one once it has been drawn the same way for this many
// frames, if it covers at least this many pixels and draws enough to be worth it. All of
// them together stay within their PictureBudget's limit (least recently shown go first).
constexpr uint64_t AUTO_STABLE_FRAMES = 3;
constexpr double AUTO_MIN_PIXELS = 64 * 64;
constexpr size_t AUTO_MIN_COMPLEXITY = 8;
// What drawing costs, roughly, on one core at high quality (for the making budget).
constexpr double AUTO_MS_PER_COMMAND = 0.0012, AUTO_MS_PER_PIXEL = 0.000003;
// What a subtree drawn as it is has spent, by the same measure scaled to what the clock this
// estimate replaced measured on the play screen: 0.4 of it, and a third of that per command
// for a drawing clipped to part of a frame (Cairo skips the spans outside). Counted higher,
// strands under a moving pointer get pictures that the next change throws away.
constexpr double AUTO_DRAWN_SHARE = 0.4, AUTO_CLIPPED_COMMAND_SHARE = 1.0 / 3;
// A picture made ahead of need, on a frame that redraws little, waits this many times as long:
// only what has stood still well beyond a pause between two strokes, or quiet frames would
// keep making pictures that the next stroke throws away.
constexpr uint64_t AUTO_AHEAD_WAIT = 4;
// Work counted for a text field or a bitmap, in path commands.
constexpr size_t TEXT_WORK = 64, BITMAP_WORK = 64;

/// Whether a colour of this alpha, tinted by `ct`, lays anything over what is below. Cairo
/// itself draws nothing for a clear colour, after building and mapping the whole path first.
bool shows(double alpha, const std::shared_ptr<const Gradient>& gradient, const ColorTransform& ct) {
  if (gradient) return true;
  if (ct.isIdentity()) return alpha > 0;
  uint32_t rgb = 0;
  ct.apply(0, alpha, rgb, alpha);
  return alpha > 0;
}

/// The fill and the line of a path that lay anything over what is below (null for neither).
struct Shown {
  const FillStyle* fill = nullptr;
  const LineStyle* line = nullptr;
  explicit operator bool() const { return fill || line; }
};
Shown shownOf(const ShapePath& p, const ColorTransform& ct) {
  Shown s;
  if (p.fill && shows(p.fill->alpha, p.fill->gradient, ct)) s.fill = &*p.fill;
  if (p.line && shows(p.line->alpha, p.line->gradient, ct)) s.line = &*p.line;
  return s;
}

/// Work counted for one path, in path commands: a stroke or a gradient costs more; one that
/// shows nothing costs nothing (an invisible hit area would earn a picture of nothing).
size_t pathWork(const ShapePath& p, const Shown& s) {
  if (!s) return 0;
  return p.cmds.size() + (s.line ? 16 : 0) + ((s.fill && s.fill->gradient) || (s.line && s.line->gradient) ? 16 : 0);
}
size_t pathWork(const ShapePath& p) { return pathWork(p, shownOf(p, ColorTransform{})); }

bool usable(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.tx) &&
         std::isfinite(m.ty) && std::abs(m.determinant()) > 1e-12;
}

bool alphaOnly(const ColorTransform& ct) {
  return ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 && ct.redOffset == 0 &&
         ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
}

void setSourceColor(cairo_t* cr, uint32_t rgb, double alpha, const ColorTransform& ct) {
  if (!ct.isIdentity()) ct.apply(rgb, alpha, rgb, alpha);
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                        std::clamp(alpha, 0.0, 1.0));
}

/// The path, each point taken through `map` first (the identity, or the context's matrix when
/// the context draws in device space).
template <class Map>
void appendPath(cairo_t* cr, const std::vector<PathCmd>& cmds, Map map) {
  Point pen{0, 0}, start{0, 0};
  for (const auto& c : cmds) {
    switch (c.op) {
      case PathOp::Move: {
        const Point p = map(c.x1, c.y1);
        cairo_move_to(cr, p.x, p.y);
        pen = start = {c.x1, c.y1};
        break;
      }
      case PathOp::Line: {
        const Point p = map(c.x1, c.y1);
        cairo_line_to(cr, p.x, p.y);
        pen = {c.x1, c.y1};
        break;
      }
      case PathOp::Quad: {
        // The quadratic as the cubic with the same curve.
        const Point p1 = map(pen.x + 2.0 / 3 * (c.x1 - pen.x), pen.y + 2.0 / 3 * (c.y1 - pen.y));
        const Point p2 = map(c.x2 + 2.0 / 3 * (c.x1 - c.x2), c.y2 + 2.0 / 3 * (c.y1 - c.y2));
        const Point p3 = map(c.x2, c.y2);
        cairo_curve_to(cr, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
        pen = {c.x2, c.y2};
        break;
      }
      case PathOp::Cubic: {
        const Point p1 = map(c.x1, c.y1), p2 = map(c.x2, c.y2), p3 = map(c.x3, c.y3);
        cairo_curve_to(cr, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
        pen = {c.x3, c.y3};
        break;
      }
      case PathOp::Close:
        cairo_close_path(cr);
        pen = start;
        break;
    }
  }
}

PatternPtr makeGradient(const Gradient& g, const ColorTransform& ct) {
  PatternPtr held(g.type == Gradient::Type::Linear
                      ? cairo_pattern_create_linear(g.p0.x, g.p0.y, g.p1.x, g.p1.y)
                      : cairo_pattern_create_radial(g.focal.x, g.focal.y, 0, g.center.x, g.center.y, g.radius));
  cairo_pattern_t* p = held.get();
  for (const auto& s : g.stops) {
    uint32_t rgb = s.rgb;
    double a = s.alpha;
    if (!ct.isIdentity()) ct.apply(rgb, a, rgb, a);
    cairo_pattern_add_color_stop_rgba(p, std::clamp(s.offset, 0.0, 1.0), ((rgb >> 16) & 0xFF) / 255.0,
                                      ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, std::clamp(a, 0.0, 1.0));
  }
  cairo_pattern_set_extend(p, g.spread == Gradient::Spread::Reflect  ? CAIRO_EXTEND_REFLECT
                              : g.spread == Gradient::Spread::Repeat ? CAIRO_EXTEND_REPEAT
                                                                     : CAIRO_EXTEND_PAD);
  // Cairo's pattern matrix maps user space to pattern space: the inverse of ours.
  if (usable(g.matrix)) {
    Matrix inv = g.matrix.inverted();
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
    cairo_pattern_set_matrix(p, &cm);
  }
  return held;
}

/// The pattern kept for `g` through `ct`, or null.
cairo_pattern_t* keptGradient(const PaintCache* pc, const std::shared_ptr<const Gradient>& g,
                              const ColorTransform& ct) {
  if (pc)
    for (const auto& e : pc->gradients)
      if (e.gradient == g && e.ct == ct) return e.pattern.get();
  return nullptr;
}

cairo_pattern_t* gradientFor(PaintCache& pc, const std::shared_ptr<const Gradient>& g, const ColorTransform& ct) {
  for (auto& e : pc.gradients)
    if (e.gradient == g && e.ct == ct) return e.pattern.get();
  // A tint that keeps changing (a fade) must not pile up patterns.
  if (pc.gradients.size() >= 32) pc.gradients.clear();
  pc.gradients.push_back({g, ct, makeGradient(*g, ct)});
  return pc.gradients.back().pattern.get();
}

// The bitmap's pixels through a colour transform, per pixel on straight colours.
SurfacePtr tintSurface(const BitmapData& d, const ColorTransform& ct) {
  int w = d.width(), h = d.height();
  SurfacePtr out = newImageSurface(w, h);
  if (!out) return nullptr;
  const unsigned char* sd = reinterpret_cast<const unsigned char*>(d.pixels());
  unsigned char* od = cairo_image_surface_get_data(out.get());
  int ss = d.stride(), os = cairo_image_surface_get_stride(out.get());
  auto ch = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = reinterpret_cast<const uint32_t*>(sd + static_cast<size_t>(y) * ss);
    uint32_t* o = reinterpret_cast<uint32_t*>(od + static_cast<size_t>(y) * os);
    for (int x = 0; x < w; ++x) {
      uint32_t p = s[x];
      uint32_t a = p >> 24;
      double r = 0, g = 0, b = 0;
      if (a) {
        r = ((p >> 16) & 0xFF) * 255.0 / a;
        g = ((p >> 8) & 0xFF) * 255.0 / a;
        b = (p & 0xFF) * 255.0 / a;
      }
      uint32_t na = ch(a * ct.alphaMultiplier + ct.alphaOffset);
      uint32_t nr = ch(r * ct.redMultiplier + ct.redOffset);
      uint32_t ng = ch(g * ct.greenMultiplier + ct.greenOffset);
      uint32_t nb = ch(b * ct.blueMultiplier + ct.blueOffset);
      auto pm = [na](uint32_t c) { return (c * na + 127) / 255; };
      o[x] = (na << 24) | (pm(nr) << 16) | (pm(ng) << 8) | pm(nb);
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

// A straight row-by-row view of an A8 surface.
struct AlphaPlane {
  SurfacePtr surface;
  unsigned char* data;
  int stride;
};

AlphaPlane newAlphaPlane(int w, int h) {
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  int stride = cairo_image_surface_get_stride(s.get());
  return {std::move(s), data, stride};
}

// Pango's fonts and a field's layout are shared by every pass: band passes on several
// threads draw text one at a time.
std::mutex& textLock() {
  static std::mutex m;
  return m;
}

}  // namespace

// --- set-up ----------------------------------------------------------------------------------

RenderPass::RenderPass(cairo_t* cr, RenderCaches& caches, double scaleX, double scaleY)
    : _cr(cr), _caches(caches), _target(cairo_get_target(cr)), _scaleX(scaleX), _scaleY(scaleY) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  _box = Rect{x1, y1, x2 - x1, y2 - y1}.intersected({-16384, -16384, 32768, 32768});
  _screen = _box;
  if (cairo_surface_get_type(_target) == CAIRO_SURFACE_TYPE_IMAGE)
    _screen = {0, 0, double(cairo_image_surface_get_width(_target)), double(cairo_image_surface_get_height(_target))};
  setQuality(StageQuality::High);
}

void RenderPass::setAutoCaching(PictureBudget& budget, uint64_t frame, double budgetMs) {
  _pictures = &budget;
  _autoFrame = frame;
  _autoBudget = _autoBudgetAtStart = budgetMs;
}

RenderPass::RenderPass(const RenderPass& parent, cairo_t* cr, double ox, double oy, double w, double h, Role role)
    : _role(role),
      _cr(cr),
      _caches(parent._caches),
      _target(cairo_get_target(cr)),
      _box{0, 0, w, h},
      _scaleX(parent._scaleX),
      _scaleY(parent._scaleY),
      _record(parent._record && role != Role::Band),
      _deviceToStage(Matrix::translation(ox, oy).then(parent._deviceToStage)),
      _smoothing(parent._smoothing),
      _antialias(parent._antialias),
      _filter(parent._filter),
      _focus(parent._focus),
      _activeMasks(parent._activeMasks),
      _depth(parent._depth) {
  cairo_set_antialias(cr, static_cast<cairo_antialias_t>(_antialias));
}

void RenderPass::setCullRects(std::vector<Rect> rects) { _cull = std::move(rects); }

void RenderPass::setRecording(const Matrix& deviceToStage) {
  _record = true;
  _deviceToStage = deviceToStage;
}

void RenderPass::setQuality(StageQuality q) {
  // The levels follow the runtimes the game was drawn for: no antialiasing at low, 4 × 4
  // samples (Cairo's fast mode) at medium and high, the full rasteriser at best.
  switch (q) {
    case StageQuality::Low:
      _antialias = CAIRO_ANTIALIAS_NONE;
      _filter = CAIRO_FILTER_FAST;
      break;
    case StageQuality::Medium:
    case StageQuality::High:
      _antialias = CAIRO_ANTIALIAS_FAST;
      _filter = CAIRO_FILTER_BILINEAR;
      break;
    case StageQuality::Best:
      _antialias = CAIRO_ANTIALIAS_GOOD;
      _filter = CAIRO_FILTER_GOOD;
      break;
  }
  cairo_set_antialias(_cr, static_cast<cairo_antialias_t>(_antialias));
}

void RenderPass::setMatrix(const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(_cr, &cm);
}

bool RenderPass::meetsCull(const Rect& device) const {
  if (!device.intersects(_box)) return false;
  if (_cull.empty()) return true;
  for (const auto& r : _cull)
    if (device.intersects(r)) return true;
  return false;
}

// --- bounds ----------------------------------------------------------------------------------

void RenderPass::coverBox(const Rect& local, const Matrix& toStage, double margin, std::vector<Rect>& out) {
  if (local.width <= 0 && local.height <= 0) return;
  Rect box{local.x, local.y, std::max(local.width, 1e-9), std::max(local.height, 1e-9)};
  if (!usable(toStage)) return;
  double alongX = Point{toStage.a, toStage.b}.length() * box.width;
  double alongY = Point{toStage.c, toStage.d}.length() * box.height;
  int pieces = 1;
  if (toStage.b != 0 || toStage.c != 0) {
    double ratio = std::max(alongX, alongY) / std::max(1.0, std::min(alongX, alongY));
    pieces = std::clamp(static_cast<int>(std::lround(ratio)), 1, 8);
  }
  bool acrossX = alongX >= alongY;
  for (int i = 0; i < pieces; ++i) {
    Rect piece = acrossX ? Rect{box.x + box.width * i / pieces, box.y, box.width / pieces, box.height}
                         : Rect{box.x, box.y + box.height * i / pieces, box.width, box.height / pieces};
    out.push_back(toStage.applyRect(piece).inflated(margin));
  }
}

// --- the walk --------------------------------------------------------------------------------

void RenderPass::drawObject(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& pct, bool root) {
  int index = _childIndex;
  _childIndex = -1;
  // A mask is drawn only by the object it masks.
  if (!root && o.isMask()) return;
  visit(o, toDevice, pct);
  if (_record) recordSnapshot(o, index);
}

void RenderPass::recordSnapshot(const DisplayObject& o, int index) {
  ObjectCache& rc = _caches.of(o);
  DirtySnapshot& s = rc.snapshot;
  const DisplayObjectContainer* parent = o.parentRaw();
  if (index < 0 && parent) index = parent->getChildIndex(&o);
  if (s.valid && s.version == o.subtreeVersion() && s.visible == o.visible() && s.stageMatrix == rc.drawn.stageMatrix &&
      s.parent == parent && s.index == index)
    return;
  s.parent = parent;
  s.index = index;
  s.valid = true;
  s.version = o.subtreeVersion();
  s.stageMatrix = rc.drawn.stageMatrix;
  s.visible = o.visible();
  s.cacheAsBitmap = o.cacheAsBitmap();
  s.alpha = o.alpha();
  s.ct = o.colorTransform();
  s.blend = o.blendMode();
  s.mask = o.mask().get();
  s.background = o.opaqueBackground();
  s.scale9 = o.scale9Grid();
  s.filterCount = o.filters().size();
  const Graphics* g = o.graphicsIfAny();
  // What the snapshot keeps of the paths depends on them alone: a strand that only turned
  // keeps it (hashing every path of every turned strand was a fiftieth of a comb frame).
  const bool samePaths = s.hasGraphics && g && s.graphicsVersion == g->version();
  s.graphicsVersion = g ? g->version() : 0;
  s.hasGraphics = g != nullptr;
  if (!samePaths) {
    s.pathCount = 0;
    s.prefixHash = 0;
    s.lastPathBounds = s.ownBounds = {};
  }
  if (g && !samePaths) {
    const auto& paths = g->paths();
    s.pathCount = paths.size();
    s.prefixHash = hashPaths(paths, s.pathCount ? s.pathCount - 1 : 0);
    if (!paths.empty()) s.lastPathBounds = drawnPathBounds(paths.back());
    s.ownBounds = g->empty() ? Rect{} : g->bounds(true).inflated(strokeOverhang(*g));
  }
  s.children.clear();
  if (!o.isContainer()) return;
  for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
    if (c->isMask()) {
      // What a mask changes shows in the object it masks: nothing finer to keep.
      s.valid = false;
      s.children.clear();
      return;
    }
    s.children.push_back({c, _caches.of(*c).drawn});
  }
}

Rect RenderPass::subtreeBounds(const DisplayObject& o, double* margin) {
  return keeping() ? _caches.localBounds(o, margin) : _caches.keptBounds(o, margin);
}

void RenderPass::visit(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& pct) {
  if (!o.visible()) {
    if (_record) {
      ObjectCache& rc = _caches.of(o);
      rc.drawn.stageBounds = {};
      rc.drawn.localBounds = {};
    }
    return;
  }
  Matrix m = o.matrix().then(toDevice);
  ColorTransform own = o.colorTransform();
  own.alphaMultiplier *= o.alpha();
  ColorTransform ct = own.then(pct);

  double margin = 0;
  const Rect local = subtreeBounds(o, &margin);
  Rect device;
  if ((local.width > 0 || local.height > 0) && usable(m))
    device = m.applyRect({local.x, local.y, std::max(local.width, 1e-9), std::max(local.height, 1e-9)})
                 .inflated(margin * std::max(_scaleX, _scaleY) + AA_MARGIN);
  // Fully transparent: nothing to draw, nothing to erase, and so no place on the screen to
  // clear when it changes next.
  const bool transparent = fullyTransparent(ct);
  if (_record) {
    ObjectCache& rc = _caches.of(o);
    rc.drawn.stageBounds = transparent ? Rect{} : _deviceToStage.applyRect(device);
    rc.drawn.localBounds = device.isEmpty() || transparent ? Rect{} : local;
    rc.drawn.stageMatrix = m.then(_deviceToStage);
    rc.drawn.margin = margin + AA_MARGIN / std::max(1e-9, std::min(_scaleX, _scaleY));
  }
  if (device.isEmpty() || transparent) return;
  if (!meetsCull(device)) {
    ++_skipped;
    return;
  }
  if (_depth >= MAX_DEPTH) {
    trace("render: display tree nested too deeply at", o.name());
    return;
  }
  ++_depth;
  bool effects = (o.mask() && o.mask().get() != &o) || !o.filters().empty() || o.blendMode() != BlendMode::Normal ||
                 o.cacheAsBitmap();
  if (effects) {
    drawWithEffects(o, toDevice, m, ct, device);
  } else if (_skips && skipOf(o) >= 0) {
    drawBody(o, toDevice, m, ct);
  } else if (_role == Role::Band) {
    // The preparing pass has left a picture exactly where it would show one.
    const ObjectCache* kept = _bandPictures && o.parentRaw() ? _caches.find(o) : nullptr;
    const AutoPicture* ap = kept ? &kept->autoPicture : nullptr;
    if (ap && ap->held() && ap->standsAs(o.subtreeVersion(), m, ct, _antialias))
      showPicture(ap->parts());
    else
      drawBody(o, toDevice, m, ct);
  } else if (!_autoFrame || !o.parentRaw()) {
    drawBody(o, toDevice, m, ct);
  } else {
    AutoPicture& ap = _caches.of(o).autoPicture;
    bool costed = false;
    if (!drawAutoPicture(o, toDevice, m, ct, device, ap, costed)) {
      size_t workBefore = _work;
      drawBody(o, toDevice, m, ct);
      if (costed) ap.drawnCost += drawingCost(device, _work - workBefore);
    }
  }
  --_depth;
}

void RenderPass::drawSource(const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
  if (!usable(m)) return;
  drawOwn(o, m, ct);
  drawChildren(o, m, ct);
}

void RenderPass::drawBody(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct) {
  if (o.scale9Grid() && (o.scaleX() != 1 || o.scaleY() != 1)) {
    drawScale9(o, parent, ct);
    return;
  }
  drawOwn(o, m, ct);
  drawChildren(o, m, ct);
}

void RenderPass::drawOwn(const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
  if (auto bg = o.opaqueBackground(); bg && !dynamic_cast<const Stage*>(&o)) {
    const Rect r = subtreeBounds(o);
    if (!r.isEmpty() && drawing()) {
      setMatrix(m);
      cairo_new_path(_cr);
      cairo_rectangle(_cr, r.x, r.y, r.width, r.height);
      setSourceColor(_cr, *bg, 1, ct);
      cairo_fill(_cr);
    }
  }
  if (const Graphics* g = o.graphicsIfAny(); g && !g->empty()) {
    setMatrix(m);
    drawGraphics(o, *g, m, ct);
  }
  if (o.isContainer()) return;
  if (dynamic_cast<const Bitmap*>(&o)) {
    drawBitmap(o, m, ct);
  } else if (auto t = dynamic_cast<const TextField*>(&o)) {
    _work += TEXT_WORK;
    if (!drawing()) return;
    setMatrix(m);
    cairo_save(_cr);
    {
      std::unique_lock<std::mutex> one(textLock(), std::defer_lock);
      if (_role == Role::Band) one.lock();
      drawTextField(_cr, *t, ct, _focus == &o);
    }
    cairo_restore(_cr);
  }
}

long RenderPass::skipOf(const DisplayObject& o) const {
  if (_skips)
    for (const auto& s : *_skips)
      if (s.container == &o) return static_cast<long>(s.count);
  return -1;
}

void RenderPass::drawChildren(const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
  if (!o.isContainer()) return;
  long skip = _skips ? skipOf(o) : -1;
  drawChildRange(o, m, ct, skip > 0 ? static_cast<size_t>(skip) : 0, static_cast<size_t>(-1));
}

void RenderPass::drawChildRange(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, size_t from,
                                size_t to) {
  if (!o.isContainer()) return;
  const auto& kids = static_cast<const DisplayObjectContainer&>(o).children();
  // By index: the list is not changed while drawing, but indexing stays safe if it were.
  for (size_t i = from; i < kids.size() && i < to; ++i) {
    _childIndex = static_cast<int>(i);
    drawObject(*kids[i], m, ct);
  }
}

void RenderPass::drawGraphics(const DisplayObject& o, const Graphics& g, const Matrix& m, const ColorTransform& ct) {
  // Band passes only read the patterns the preparing pass made.
  PaintCache* pc = nullptr;
  const PaintCache* kept = nullptr;
  if (keeping()) {
    pc = &_caches.of(o).paint;
    if (pc->gradientsVersion != g.version()) {
      pc->gradients.clear();
      pc->gradientsVersion = g.version();
    }
    kept = pc;
  } else if (const ObjectCache* c = _caches.find(o); c && c->paint.gradientsVersion == g.version()) {
    kept = &c->paint;
  }
  PatternPtr spare;
  auto gradient = [&](const std::shared_ptr<const Gradient>& gr) -> cairo_pattern_t* {
    if (pc) return gradientFor(*pc, gr, ct);
    if (cairo_pattern_t* p = keptGradient(kept, gr, ct)) return p;
    spare = makeGradient(*gr, ct);
    return spare.get();
  };
  // Artwork merges a frame's shapes into one object with many paths (a whole panel, the
  // backdrop): each path that misses the redrawn area is skipped, not only whole objects.
  const auto& paths = g.paths();
  bool cullPaths = paths.size() > 1;
  double overhang = cullPaths ? strokeOverhang(g) : 0;
  // A fill alone is built in device space, the points taken through the object's matrix here
  // exactly as Cairo would (the same products in the same order, so the same path to the last
  // bit): Cairo maps each point of a path in three calls of its own, a tenth of a comb frame.
  // A gradient is set while the object's space is the context's, which fixes it there.
  bool inDevice = false;
  auto toDevice = [&m](double x, double y) { return Point{(m.a * x + m.c * y) + m.tx, (m.b * x + m.d * y) + m.ty}; };
  auto asIs = [](double x, double y) { return Point{x, y}; };
  for (const auto& p : paths) {
    const Shown shown = shownOf(p, ct);
    if (!shown) continue;
    const FillStyle* fill = shown.fill;
    const LineStyle* line = shown.line;
    if (cullPaths) {
      Rect b = line ? p.strokeBounds.inflated(overhang) : p.fillBounds;
      Rect device = m.applyRect({b.x, b.y, std::max(b.width, 1e-9), std::max(b.height, 1e-9)}).inflated(AA_MARGIN);
      if (!meetsCull(device)) continue;
    }
    _work += pathWork(p, shown);
    if (!drawing()) {
      if (fill && fill->gradient) gradient(fill->gradient);
      if (line && line->gradient) gradient(line->gradient);
      continue;
    }
    if (fill && !line) {
      if (fill->gradient) {
        if (inDevice) setMatrix(m), inDevice = false;
        cairo_set_source(_cr, gradient(fill->gradient));
      } else {
        setSourceColor(_cr, fill->rgb, fill->alpha, ct);
      }
      if (!inDevice) cairo_identity_matrix(_cr), inDevice = true;
      cairo_new_path(_cr);
      appendPath(_cr, p.cmds, toDevice);
      cairo_set_fill_rule(_cr, fill->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(_cr);
      continue;
    }
    if (inDevice) setMatrix(m), inDevice = false;
    cairo_new_path(_cr);
    appendPath(_cr, p.cmds, asIs);
    if (fill) {
      if (fill->gradient)
        cairo_set_source(_cr, gradient(fill->gradient));
      else
        setSourceColor(_cr, fill->rgb, fill->alpha, ct);
      cairo_set_fill_rule(_cr, fill->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      if (line)
        cairo_fill_preserve(_cr);
      else
        cairo_fill(_cr);
    }
    if (line) {
      const LineStyle& ls = *line;
      double width = ls.thickness;
      if (width <= 0) {
        // A hairline: one device pixel whatever the scale.
        cairo_matrix_t cm;
        cairo_get_matrix(_cr, &cm);
        width = 1 / std::sqrt(std::abs(cm.xx * cm.yy - cm.xy * cm.yx));
      }
      cairo_set_line_width(_cr, width);
      cairo_set_line_cap(_cr, ls.cap == LineCap::Round  ? CAIRO_LINE_CAP_ROUND
                              : ls.cap == LineCap::Butt ? CAIRO_LINE_CAP_BUTT
                                                        : CAIRO_LINE_CAP_SQUARE);
      cairo_set_line_join(_cr, ls.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                               : ls.join == LineJoin::Miter ? CAIRO_LINE_JOIN_MITER
                                                            : CAIRO_LINE_JOIN_BEVEL);
      cairo_set_miter_limit(_cr, std::max(ls.miterLimit, 1.0));
      if (ls.gradient)
        cairo_set_source(_cr, gradient(ls.gradient));
      else
        setSourceColor(_cr, ls.rgb, ls.alpha, ct);
      cairo_stroke(_cr);
    }
  }
  if (inDevice) setMatrix(m);
  cairo_new_path(_cr);
}

void RenderPass::drawBitmap(const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
  const auto& data = static_cast<const Bitmap&>(o).bitmapData();
  if (!data) return;
  _work += BITMAP_WORK;
  cairo_surface_t* src = nullptr;
  double alpha = 1;
  SurfacePtr held;
  if (alphaOnly(ct)) {
    alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
  } else {
    auto current = [&](const PaintCache& pc) {
      return pc.tinted && pc.tintedSource == data.get() && pc.tintedVersion == data->version() && pc.tintedCt == ct;
    };
    if (keeping()) {
      PaintCache& pc = _caches.of(o).paint;
      if (!current(pc)) {
        pc.tinted = tintSurface(*data, ct);
        pc.tintedSource = data.get();
        pc.tintedVersion = data->version();
        pc.tintedCt = ct;
      }
      src = pc.tinted.get();
    } else if (const ObjectCache* c = _caches.find(o); c && current(c->paint)) {
      src = c->paint.tinted.get();
    } else {
      held = tintSurface(*data, ct);
      src = held.get();
    }
    if (!src) return;
  }
  if (!drawing()) return;
  if (!src && cairo_surface_get_type(_target) == CAIRO_SURFACE_TYPE_IMAGE &&
      cairo_image_surface_get_data(_target) == reinterpret_cast<const unsigned char*>(data->pixels())) {
    // Drawing a buffer into itself: read from a copy.
    held = newImageSurface(data->width(), data->height());
    if (!held) return;
    cairo_surface_flush(_target);
    unsigned char* to = cairo_image_surface_get_data(held.get());
    const int toStride = cairo_image_surface_get_stride(held.get());
    for (int y = 0; y < data->height(); ++y)
      std::memcpy(to + static_cast<size_t>(y) * toStride,
                  reinterpret_cast<const unsigned char*>(data->pixels()) + static_cast<size_t>(y) * data->stride(),
                  static_cast<size_t>(data->width()) * 4);
    cairo_surface_mark_dirty(held.get());
    src = held.get();
  } else if (!src) {
    held = wrapPixels(*data);
    src = held.get();
  }
  setMatrix(m);
  cairo_set_source_surface(_cr, src, 0, 0);
  bool smooth = _smoothing && static_cast<const Bitmap&>(o).smoothing();
  cairo_pattern_set_filter(cairo_get_source(_cr), smooth ? static_cast<cairo_filter_t>(_filter) : CAIRO_FILTER_NEAREST);
  cairo_new_path(_cr);
  cairo_rectangle(_cr, 0, 0, data->width(), data->height());
  if (alpha >= 1) {
    cairo_fill(_cr);
  } else {
    cairo_save(_cr);
    cairo_clip(_cr);
    cairo_paint_with_alpha(_cr, alpha);
    cairo_restore(_cr);
  }
  // The context lets go of the pixels it was lent.
  cairo_set_source_rgb(_cr, 0, 0, 0);
}

void RenderPass::drawScale9(const DisplayObject& o, const Matrix& parent, const ColorTransform& ct) {
  const Rect grid = *o.scale9Grid();
  const Rect b = subtreeBounds(o);
  double ax = std::abs(o.scaleX()), ay = std::abs(o.scaleY());
  Matrix base =
      Matrix::fromTransform(o.x(), o.y(), o.scaleX() < 0 ? -1 : 1, o.scaleY() < 0 ? -1 : 1, o.rotation()).then(parent);
  if (b.isEmpty() || !usable(base)) return;
  // Source edges of the three columns and rows, and where they land once scaled: the
  // outer strips keep their size, the middle one takes up the rest.
  auto axis = [](double lo, double g0, double g1, double hi, double scale, double src[4], double dst[4]) {
    g0 = std::clamp(g0, lo, hi);
    g1 = std::clamp(g1, g0, hi);
    src[0] = lo, src[1] = g0, src[2] = g1, src[3] = hi;
    double total = (hi - lo) * scale, first = g0 - lo, last = hi - g1;
    double middle = total - first - last;
    if (middle < 0) {
      double k = (first + last) > 0 ? total / (first + last) : 0;
      first *= k;
      last *= k;
      middle = 0;
    }
    dst[0] = lo * scale, dst[1] = dst[0] + first, dst[2] = dst[1] + middle, dst[3] = dst[0] + total;
  };
  double sx[4], dx[4], sy[4], dy[4];
  axis(b.x, grid.x, grid.right(), b.right(), ax, sx, dx);
  axis(b.y, grid.y, grid.bottom(), b.bottom(), ay, sy, dy);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
      double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      double kx = dw / sw, ky = dh / sh;
      Matrix region = Matrix{kx, 0, 0, ky, dx[i] - sx[i] * kx, dy[j] - sy[j] * ky}.then(base);
      cairo_save(_cr);
      setMatrix(region);
      cairo_new_path(_cr);
      cairo_rectangle(_cr, sx[i], sy[j], sw, sh);
      // Hard clip edges, so that neighbouring pieces meet without a seam.
      cairo_set_antialias(_cr, CAIRO_ANTIALIAS_NONE);
      cairo_clip(_cr);
      cairo_set_antialias(_cr, static_cast<cairo_antialias_t>(_antialias));
      drawOwn(o, region, ct);
      drawChildren(o, region, ct);
      cairo_restore(_cr);
    }
  }
}

// --- automatic pictures of subtrees that stay the same -----------------------------------------

bool RenderPass::autoSafe(const DisplayObject& o) {
  AutoPicture& rc = _caches.of(o).autoPicture;
  if (rc.safeVersion == o.subtreeVersion()) return rc.safe;
  // Drawn apart and laid over what is below, a subtree looks the same as drawn in place
  // only when everything in it is laid over (normal blending), and a mask of it may stand
  // anywhere in the tree, so masked objects are left out too.
  bool safe = !o.mask() && (o.blendMode() == BlendMode::Normal || o.blendMode() == BlendMode::Layer);
  size_t complexity = 0;
  if (const Graphics* g = o.graphicsIfAny())
    for (const auto& p : g->paths()) complexity += pathWork(p);
  if (dynamic_cast<const TextField*>(&o)) complexity += TEXT_WORK;
  if (dynamic_cast<const Bitmap*>(&o)) complexity += BITMAP_WORK;
  if (o.isContainer())
    for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
      safe = autoSafe(*c) && safe;
      complexity += _caches.of(*c).autoPicture.complexity;
    }
  rc.safe = safe;
  rc.complexity = complexity;
  rc.safeVersion = o.subtreeVersion();
  return safe;
}

namespace {

// Rows per band of a picture: a long turned strand fills little of its bounding box, and
// laying only the bands' filled spans over the screen saves most of the work.
constexpr int PICTURE_BAND = 16;

/// The spans of `picture` (placed at `at`) that hold any pixel, band by band.
std::vector<Rect> filledBands(cairo_surface_t* picture, const Rect& at) {
  std::vector<Rect> bands;
  cairo_surface_flush(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
  int stride = cairo_image_surface_get_stride(picture);
  for (int y0 = 0; y0 < h; y0 += PICTURE_BAND) {
    int y1 = std::min(h, y0 + PICTURE_BAND), lo = w, hi = -1;
    for (int y = y0; y < y1; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      int x = 0;
      while (x < lo && !(row[x] >> 24)) ++x;
      lo = std::min(lo, x);
      int r = w - 1;
      while (r > hi && !(row[r] >> 24)) --r;
      hi = std::max(hi, r);
    }
    if (hi < lo) continue;
    Rect band{at.x + lo, at.y + y0, double(hi - lo + 1), double(y1 - y0)};
    // A band as wide as the one above it joins it.
    if (!bands.empty() && bands.back().x == band.x && bands.back().width == band.width &&
        bands.back().bottom() == band.y)
      bands.back().height += band.height;
    else
      bands.push_back(band);
  }
  return bands;
}

// A picture is kept in at most MAX_PARTS parts, each the bounds of a run of its filled
// bands, chosen for the fewest pixels held, each part beyond the first counting as PART_PIXELS
// more (laying it over is one more fill of Cairo's).
constexpr size_t MAX_PARTS = 8;
constexpr double PART_PIXELS = 32.0 * 32;

/// The runs of `pieces` (in order down the picture) whose bounds hold the fewest pixels, by
/// the measure above: their ends, each one past the last piece of its run.
std::vector<size_t> partEnds(const std::vector<Rect>& pieces) {
  const size_t n = pieces.size();
  if (n == 0) return {};
  // cost[k][j]: the least for the first j pieces in k runs; from[k][j]: where the last run starts.
  constexpr double NONE = std::numeric_limits<double>::infinity();
  const size_t most = std::min(MAX_PARTS, n);
  std::vector<std::vector<double>> cost(most + 1, std::vector<double>(n + 1, NONE));
  std::vector<std::vector<size_t>> from(most + 1, std::vector<size_t>(n + 1, 0));
  cost[0][0] = 0;
  for (size_t j = 1; j <= n; ++j) {
    // Runs ending at piece j - 1, longest last, their bounds grown one piece at a time.
    double left = pieces[j - 1].x, right = pieces[j - 1].right();
    for (size_t i = j; i-- > 0;) {
      left = std::min(left, pieces[i].x), right = std::max(right, pieces[i].right());
      const double run = (right - left) * (pieces[j - 1].bottom() - pieces[i].y) + PART_PIXELS;
      for (size_t k = 1; k <= most; ++k)
        if (cost[k - 1][i] + run < cost[k][j]) cost[k][j] = cost[k - 1][i] + run, from[k][j] = i;
    }
  }
  size_t best = 1;
  for (size_t k = 2; k <= most; ++k)
    if (cost[k][n] < cost[best][n]) best = k;
  std::vector<size_t> ends(best);
  for (size_t k = best, j = n; k > 0; --k) ends[k - 1] = j, j = from[k][j];
  return ends;
}

/// The pixels of `keep` (inside `at`) copied out of `picture` (placed at `at`).
SurfacePtr copyOut(cairo_surface_t* picture, const Rect& at, const Rect& keep) {
  const int w = static_cast<int>(keep.width), h = static_cast<int>(keep.height);
  SurfacePtr cut(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(cut.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(cut.get());
  const unsigned char* from = cairo_image_surface_get_data(picture);
  const auto fromStride = static_cast<size_t>(cairo_image_surface_get_stride(picture));
  unsigned char* to = cairo_image_surface_get_data(cut.get());
  const auto toStride = static_cast<size_t>(cairo_image_surface_get_stride(cut.get()));
  const auto dx = static_cast<size_t>(keep.x - at.x), dy = static_cast<size_t>(keep.y - at.y);
  for (size_t y = 0; y < static_cast<size_t>(h); ++y)
    std::memcpy(to + y * toStride, from + (y + dy) * fromStride + dx * 4, static_cast<size_t>(w) * 4);
  cairo_surface_mark_dirty(cut.get());
  return cut;
}

/// A picture just made (placed at `area`) as the parts that hold its filled bands: a
/// subtree's bounds often reach far past what it paints (a client's invisible hit area spans
/// the whole figure, a turned strand crosses its box), and memory held for transparent
/// pixels is memory other pictures could use. One part that would keep four fifths of the
/// picture or more keeps it whole, uncopied.
std::vector<PicturePart> cutToParts(SurfacePtr picture, const Rect& area) {
  std::vector<Rect> pieces = filledBands(picture.get(), area);
  std::vector<PicturePart> parts;
  size_t begin = 0;
  const std::vector<size_t> ends = partEnds(pieces);
  for (size_t end : ends) {
    BoundsBuilder bb;
    for (size_t i = begin; i < end; ++i)
      bb.add(pieces[i].x, pieces[i].y), bb.add(pieces[i].right(), pieces[i].bottom());
    const Rect keep = bb.rect();
    PicturePart part{nullptr, keep, {pieces.begin() + long(begin), pieces.begin() + long(end)}};
    if (ends.size() == 1 && keep.width * keep.height > 0.8 * area.width * area.height) {
      part.surface = std::move(picture);
      part.at = area;
    } else {
      part.surface = copyOut(picture.get(), area, keep);
      // Without memory for the copy, the picture whole.
      if (!part.surface) {
        parts.clear();
        parts.push_back({std::move(picture), area, std::move(pieces)});
        return parts;
      }
    }
    parts.push_back(std::move(part));
    begin = end;
  }
  return parts;
}

}  // namespace

std::optional<RenderPass::Candidate> RenderPass::pictureOf(const DisplayObject& o, AutoPicture& ap,
                                                           const Rect& device) {
  const Rect area = device.roundedOut().intersected(_screen);
  const double pixels = area.width * area.height;
  if (area.isEmpty() || pixels < AUTO_MIN_PIXELS) return std::nullopt;
  if (!autoSafe(o) || ap.complexity < AUTO_MIN_COMPLEXITY) return std::nullopt;
  // Making the picture costs a whole drawing of the subtree, by a rough measure of Cairo's
  // work (path commands and pixels). Estimates, never the clock, so that the same frames
  // give the same pictures on any machine.
  return Candidate{area, ap.complexity * AUTO_MS_PER_COMMAND + pixels * AUTO_MS_PER_PIXEL,
                   static_cast<size_t>(area.width) * 4 * static_cast<size_t>(area.height)};
}

bool RenderPass::drawAutoPicture(const DisplayObject& o, const Matrix& parent, const Matrix& m,
                                 const ColorTransform& ct, const Rect& device, AutoPicture& ap, bool& costDrawing) {
  // The picture stands for the subtree only while it would be drawn exactly the same way;
  // any change drops it and starts the wait again.
  if (!ap.standsAs(o.subtreeVersion(), m, ct, _antialias)) {
    if (ap.held() && _autoFrame - ap.madeAt < AUTO_STABLE_FRAMES * 4) ap.misses = std::min(ap.misses + 1, 5);
    ap.drop();
    ap.waitFrom(_autoFrame, o.subtreeVersion(), m, ct, _antialias);
    return false;
  }
  if (ap.held()) {
    ap.usedAt = _autoFrame;
    showPicture(ap.parts());
    return true;
  }
  // Drawn as it is: what that costs counts towards a picture.
  costDrawing = true;
  if (_autoFrame - ap.stableSince < (AUTO_STABLE_FRAMES << ap.misses)) return false;
  const auto candidate = pictureOf(o, ap, device);
  if (!candidate) return false;
  const auto [area, cost, bytes] = *candidate;
  // A frame makes only as many as fit in its budget. One that has already cost that much
  // being drawn piece by piece gets its picture anyway (a large backdrop under a moving
  // pointer): it would go on costing that much; but only while the frame has budget left, or
  // every strand under the first step of a comb, each drawn in part for a while, would get
  // one in the same frame (34 of them, 10 ms).
  if (cost > _autoBudget && (ap.drawnCost < cost || _autoBudget <= 0)) return false;
  const size_t waiting = _deferred ? _deferred->bytes : 0;
  if (!_pictures->makeRoom(bytes + waiting, _autoFrame - 1)) return false;
  _autoBudget -= cost;
  if (_deferred) {
    walkLayer(o, parent, m, ct, area);
    _deferred->pictures.push_back({&o, parent, m, ct, area, &ap});
    _deferred->bytes += bytes;
    return true;
  }
  SurfacePtr picture = renderLayer(o, parent, m, ct, area, Role::Whole);
  if (!picture) return false;
  holdPicture(ap, cutToParts(std::move(picture), area));
  showPicture(ap.parts());
  return true;
}

void RenderPass::holdPicture(AutoPicture& ap, std::vector<PicturePart> parts) {
  // The pictures of what is inside stay while there is room: when this one goes (a stroke
  // begins), they are shown at once instead of being remade.
  ap.hold(std::move(parts), *_pictures);
  ap.madeAt = ap.usedAt = _autoFrame;
  ap.drawnCost = 0;
}

void RenderPass::makeDeferred(RenderThreads& threads) {
  if (!_deferred || _deferred->pictures.empty()) return;
  auto& pictures = _deferred->pictures;
  // Each drawn as a band pass draws, from what the walk left in the caches, changing nothing
  // of this pass: what they count was counted by the walk.
  threads.run(static_cast<int>(pictures.size()), [&](int i) {
    DeferredPicture& d = pictures[static_cast<size_t>(i)];
    LayerCounts ignored;
    SurfacePtr made = paintLayer(*d.object, d.parent, d.m, d.ct, d.area, Role::Band, ignored);
    d.made = made != nullptr;
    if (made) d.parts = cutToParts(std::move(made), d.area);
  });
  for (auto& d : pictures) {
    if (d.made)
      holdPicture(*d.picture, std::move(d.parts));
    else
      trace("render: cannot make a layer of", toInt(d.area.width), "x", toInt(d.area.height), "for", d.object->name());
  }
  pictures.clear();
  _deferred->bytes = 0;
}

bool RenderPass::makeEarnedPictures(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& ct) {
  if (_role != Role::Prepare || !_pictures || !_autoFrame) return false;
  _aheadPending = false;
  makeEarned(o, toDevice, ct, true);
  return _aheadPending;
}

void RenderPass::makeEarned(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& pct, bool root) {
  // The walk's own steps, as far as they decide whether and how a subtree would be drawn:
  // the same matrix, tint and place give the picture that the walk would make itself.
  if (_autoBudget <= 0 || (!root && o.isMask()) || !o.visible() || _depth >= MAX_DEPTH) return;
  Matrix m = o.matrix().then(toDevice);
  ColorTransform own = o.colorTransform();
  own.alphaMultiplier *= o.alpha();
  ColorTransform ct = own.then(pct);
  if (fullyTransparent(ct) || !usable(m)) return;
  double margin = 0;
  const Rect local = subtreeBounds(o, &margin);
  if (local.width <= 0 && local.height <= 0) return;
  Rect device = m.applyRect({local.x, local.y, std::max(local.width, 1e-9), std::max(local.height, 1e-9)})
                    .inflated(margin * std::max(_scaleX, _scaleY) + AA_MARGIN);
  if (device.isEmpty() || !device.intersects(_box)) return;
  // Layers draw what is inside them without pictures of their own.
  if ((o.mask() && o.mask().get() != &o) || !o.filters().empty() || o.blendMode() != BlendMode::Normal ||
      o.cacheAsBitmap())
    return;
  const long skip = _skips ? skipOf(o) : -1;
  if (skip < 0 && o.parentRaw()) {
    AutoPicture& ap = _caches.of(o).autoPicture;
    // Down into one shown from its picture as well: what is inside gets pictures of its own
    // for when that one goes (a stroke's first step turns a strand of the hair).
    if (!ap.held() && makeAhead(o, toDevice, m, ct, device, ap)) return;
  }
  // A nine-slice grid draws its children through matrices of its own.
  if (!o.isContainer() || (o.scale9Grid() && (o.scaleX() != 1 || o.scaleY() != 1))) return;
  const auto& kids = static_cast<const DisplayObjectContainer&>(o).children();
  ++_depth;
  for (size_t i = skip > 0 ? static_cast<size_t>(skip) : 0; i < kids.size() && _autoBudget > 0; ++i)
    makeEarned(*kids[i], m, ct, false);
  --_depth;
}

bool RenderPass::makeAhead(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct,
                           const Rect& device, AutoPicture& ap) {
  // Only a subtree still for long enough as it stands now; what has not stood this way yet
  // (or was never drawn by itself, being inside a picture of its parent) starts its wait here.
  if (!ap.standsAs(o.subtreeVersion(), m, ct, _antialias)) {
    ap.waitFrom(_autoFrame, o.subtreeVersion(), m, ct, _antialias);
    _aheadPending = true;
    return false;
  }
  if (_autoFrame - ap.stableSince < (AUTO_STABLE_FRAMES * AUTO_AHEAD_WAIT << ap.misses)) {
    _aheadPending = true;
    return false;
  }
  // One picture a still spell at most: one made and pushed out again is left to the walk.
  if (ap.madeAt && ap.madeAt >= ap.stableSince) return false;
  const auto candidate = pictureOf(o, ap, device);
  if (!candidate) return false;
  const auto [area, cost, bytes] = *candidate;
  if (cost > _autoBudget) {
    // It may fit a later frame's budget, unless it is more than a whole one.
    _aheadPending = _aheadPending || cost <= _autoBudgetAtStart;
    return false;
  }
  // Into room left over only: what a frame will show is not known ahead, and pushing out a
  // picture it needs costs its remaking there.
  if (_pictures->bytes() + bytes > _pictures->limit()) {
    // Full: no frame makes more until something is drawn or goes, which walks again.
    _autoBudget = 0;
    return false;
  }
  _aheadPending = true;
  _autoBudget -= cost;
  SurfacePtr picture = renderLayer(o, parent, m, ct, area, Role::Whole);
  if (!picture) return false;
  holdPicture(ap, cutToParts(std::move(picture), area));
  return true;
}

double RenderPass::drawingCost(const Rect& device, size_t work) const {
  // The commands drawn, and the pixels of the subtree's area that were redrawn.
  double pixels = 0;
  Rect shown = device.intersected(_box);
  double perCommand = AUTO_MS_PER_COMMAND;
  if (_cull.empty()) {
    pixels = shown.isEmpty() ? 0 : shown.width * shown.height;
  } else {
    perCommand *= AUTO_CLIPPED_COMMAND_SHARE;
    for (const auto& r : _cull)
      if (Rect part = shown.intersected(r); !part.isEmpty()) pixels += part.width * part.height;
  }
  return (static_cast<double>(work) * perCommand + pixels * AUTO_MS_PER_PIXEL) * AUTO_DRAWN_SHARE;
}

void RenderPass::showPicture(const std::vector<PicturePart>& parts) {
  if (!drawing()) return;
  // Only the filled bands, and of them only what is being redrawn: whole pixels, which
  // Cairo lays over without a mask.
  cairo_save(_cr);
  cairo_identity_matrix(_cr);
  // Pieces may overlap: whatever rule the last path set, each pixel is filled once.
  cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_WINDING);
  for (const auto& part : parts) {
    if (!part.at.intersects(_box)) continue;
    bool any = false;
    cairo_new_path(_cr);
    for (const auto& p : part.pieces) {
      Rect r = p.intersected(_box);
      if (r.isEmpty()) continue;
      if (_cull.empty()) {
        cairo_rectangle(_cr, r.x, r.y, r.width, r.height);
        any = true;
        continue;
      }
      // Against many redrawn rectangles (tiles), the whole piece where it meets one: the
      // context's clip is those rectangles, and lays the same pixels for far fewer boxes.
      if (_cull.size() > 4) {
        if (!meetsCull(r)) continue;
        cairo_rectangle(_cr, r.x, r.y, r.width, r.height);
        any = true;
        continue;
      }
      for (const auto& c : _cull) {
        Rect piece = r.intersected(c);
        if (piece.isEmpty()) continue;
        cairo_rectangle(_cr, piece.x, piece.y, piece.width, piece.height);
        any = true;
      }
    }
    if (any) {
      cairo_set_source_surface(_cr, part.surface.get(), part.at.x, part.at.y);
      cairo_fill(_cr);
    }
  }
  cairo_new_path(_cr);
  cairo_restore(_cr);
}

// --- layers: blend modes, masks, filters, bitmap caching ------------------------------------

void RenderPass::drawWithEffects(const DisplayObject& o, const Matrix& parent, const Matrix& m,
                                 const ColorTransform& ct, const Rect& device) {
  // The object's alpha fades the finished layer; its tint still reaches every fill.
  double alpha = 1;
  ColorTransform inner = ct;
  if (ct.alphaOffset == 0) {
    alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
    inner.alphaMultiplier = 1;
  }
  Rect whole = device.roundedOut();
  double reach = ownFilterMargin(o) * std::max(_scaleX, _scaleY) + AA_MARGIN;
  bool cache = o.cacheAsBitmap() && whole.width * whole.height <= MAX_CACHE_PIXELS;
  Rect area = cache ? whole : whole.intersected(_box.inflated(reach).roundedOut());
  if (area.isEmpty()) return;

  SurfacePtr ownLayer;
  cairo_surface_t* layer = nullptr;
  double lx = area.x, ly = area.y;
  Matrix linear{m.a, m.b, m.c, m.d, 0, 0};
  auto current = [&](const BitmapCache& bc) {
    return bc.picture && bc.version == o.subtreeVersion() && bc.linear == linear && bc.ct == inner;
  };
  const ObjectCache* kept = cache && !keeping() ? _caches.find(o) : nullptr;
  if (kept && current(kept->bitmap)) {
    const BitmapCache& bc = kept->bitmap;
    lx = std::round(bc.originX + m.tx - bc.tx);
    ly = std::round(bc.originY + m.ty - bc.ty);
    layer = bc.picture.get();
  } else if (cache && keeping()) {
    BitmapCache& bc = _caches.of(o).bitmap;
    if (current(bc)) {
      lx = std::round(bc.originX + m.tx - bc.tx);
      ly = std::round(bc.originY + m.ty - bc.ty);
    } else {
      bc.picture = renderLayer(o, parent, m, inner, area, Role::Whole);
      bc.version = o.subtreeVersion();
      bc.linear = linear;
      bc.ct = inner;
      bc.originX = area.x;
      bc.originY = area.y;
      bc.tx = m.tx;
      bc.ty = m.ty;
    }
    layer = bc.picture.get();
  } else if (drawing()) {
    ownLayer = renderLayer(o, parent, m, inner, area, _role);
    layer = ownLayer.get();
  } else {
    walkLayer(o, parent, m, inner, area);
  }
  if (!layer && drawing()) return;

  int w = layer ? cairo_image_surface_get_width(layer) : toInt(area.width);
  int h = layer ? cairo_image_surface_get_height(layer) : toInt(area.height);
  SurfacePtr maskSurface;
  auto mask = o.mask();
  if (mask && mask.get() != &o) maskSurface = renderMask(o, m, {lx, ly, double(w), double(h)});
  if (!drawing()) return;
  cairo_save(_cr);
  cairo_identity_matrix(_cr);
  cairo_set_operator(_cr, operatorFor(o.blendMode()));
  cairo_new_path(_cr);
  cairo_rectangle(_cr, lx, ly, w, h);
  cairo_clip(_cr);
  cairo_set_source_surface(_cr, layer, lx, ly);
  if (maskSurface) {
    if (alpha < 1) {
      ContextPtr mc = newContext(maskSurface.get());
      cairo_set_operator(mc.get(), CAIRO_OPERATOR_DEST_IN);
      cairo_set_source_rgba(mc.get(), 0, 0, 0, alpha);
      cairo_paint(mc.get());
    }
    cairo_mask_surface(_cr, maskSurface.get(), lx, ly);
  } else {
    cairo_paint_with_alpha(_cr, alpha);
  }
  cairo_restore(_cr);
}

void RenderPass::walkLayer(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct,
                           const Rect& area) {
  RenderPass sub(*this, _cr, area.x, area.y, toInt(area.width), toInt(area.height), Role::Prepare);
  Matrix shift = Matrix::translation(-area.x, -area.y);
  sub.drawBody(o, parent.then(shift), m.then(shift), ct);
  _skipped += sub._skipped;
  _work += sub._work;
}

SurfacePtr RenderPass::renderLayer(const DisplayObject& o, const Matrix& parent, const Matrix& m,
                                   const ColorTransform& ct, const Rect& area, Role role) {
  LayerCounts counts;
  SurfacePtr s = paintLayer(o, parent, m, ct, area, role, counts);
  _skipped += counts.skipped;
  _work += counts.work;
  if (!s) trace("render: cannot make a layer of", toInt(area.width), "x", toInt(area.height), "for", o.name());
  return s;
}

SurfacePtr RenderPass::paintLayer(const DisplayObject& o, const Matrix& parent, const Matrix& m,
                                  const ColorTransform& ct, const Rect& area, Role role, LayerCounts& counts) const {
  int w = toInt(area.width), h = toInt(area.height);
  SurfacePtr s = newImageSurface(w, h);
  if (!s) return nullptr;
  {
    ContextPtr cr = newContext(s.get());
    RenderPass sub(*this, cr.get(), area.x, area.y, w, h, role);
    Matrix shift = Matrix::translation(-area.x, -area.y);
    sub.drawBody(o, parent.then(shift), m.then(shift), ct);
    counts.skipped += sub._skipped;
    counts.work += sub._work;
  }
  if (!o.filters().empty()) applyFilters(s, o.filters());
  return s;
}

SurfacePtr RenderPass::renderMask(const DisplayObject& o, const Matrix& m, const Rect& area) {
  const auto maskHeld = o.mask();
  const DisplayObject* mk = maskHeld.get();
  if (std::find(_activeMasks.begin(), _activeMasks.end(), mk) != _activeMasks.end()) return nullptr;
  int w = toInt(area.width), h = toInt(area.height);
  // A preparing pass walks the mask without drawing it.
  AlphaPlane plane{};
  if (drawing()) {
    plane = newAlphaPlane(w, h);
    if (cairo_surface_status(plane.surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  }
  // The mask stands where it is in the tree; relate its place to the masked object's.
  Matrix oConcat = o.concatenatedMatrix();
  if (!usable(oConcat)) return std::move(plane.surface);
  Matrix maskParent = mk->parentRaw() ? mk->parentRaw()->concatenatedMatrix() : Matrix{};
  Matrix toLayer = maskParent.then(oConcat.inverted()).then(m).then(Matrix::translation(-area.x, -area.y));
  ContextPtr cr;
  if (drawing()) cr = newContext(plane.surface.get());
  RenderPass sub(*this, cr ? cr.get() : _cr, area.x, area.y, w, h, _role);
  sub._activeMasks.push_back(mk);
  if (mk->visible()) {
    sub.drawObject(*mk, toLayer, ColorTransform{}, true);
  } else {
    // An invisible mask still masks: draw it as if it were shown.
    Matrix mm = mk->matrix().then(toLayer);
    if (usable(mm)) sub.drawBody(*mk, toLayer, mm, ColorTransform{});
  }
  _skipped += sub._skipped;
  _work += sub._work;
  return std::move(plane.surface);
}

void RenderPass::applyFilters(SurfacePtr& layer, const std::vector<DropShadowFilter>& filters) const {
  for (const auto& f : filters) {
    int w = cairo_image_surface_get_width(layer.get()), h = cairo_image_surface_get_height(layer.get());
    cairo_surface_flush(layer.get());
    const unsigned char* ld = cairo_image_surface_get_data(layer.get());
    int ls = cairo_image_surface_get_stride(layer.get());

    // The object's coverage, inverted for an inner shadow, blurred.
    AlphaPlane a = newAlphaPlane(w, h), s = newAlphaPlane(w, h);
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(ld + static_cast<size_t>(y) * ls);
      unsigned char* ar = a.data + static_cast<size_t>(y) * a.stride;
      for (int x = 0; x < w; ++x) ar[x] = static_cast<unsigned char>(row[x] >> 24);
    }
    std::vector<uint8_t> blur(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t v = a.data[static_cast<size_t>(y) * a.stride + x];
        blur[static_cast<size_t>(y) * w + x] = f.inner ? 255 - v : v;
      }
    double q = std::clamp(f.quality, 1, 3);
    auto radius = [&](double b, double scale) {
      double width = std::abs(b) * scale * std::sqrt(q / 3.0);
      return std::max(0, static_cast<int>(std::lround((width - 1) / 2)));
    };
    uint8_t outside = f.inner ? 255 : 0;
    boxBlurAlpha(blur.data(), w, h, w, radius(f.blurX, _scaleX), radius(f.blurY, _scaleY), 3, outside);

    double rad = f.angle * (std::numbers::pi / 180.0);
    int ox = static_cast<int>(std::lround(std::cos(rad) * f.distance * _scaleX));
    int oy = static_cast<int>(std::lround(std::sin(rad) * f.distance * _scaleY));
    double k = std::clamp(f.alpha, 0.0, 1.0) * std::max(f.strength, 0.0);
    for (int y = 0; y < h; ++y) {
      unsigned char* sr = s.data + static_cast<size_t>(y) * s.stride;
      const unsigned char* ar = a.data + static_cast<size_t>(y) * a.stride;
      int syy = y - oy;
      for (int x = 0; x < w; ++x) {
        int sxx = x - ox;
        double v = (syy < 0 || syy >= h || sxx < 0 || sxx >= w) ? outside : blur[static_cast<size_t>(syy) * w + sxx];
        if (f.inner)
          v = v * ar[x] / 255.0;
        else if (f.knockout)
          v = v * (255 - ar[x]) / 255.0;
        sr[x] = static_cast<unsigned char>(std::min(255.0, v * k + 0.5));
      }
    }
    cairo_surface_mark_dirty(s.surface.get());

    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    {
      ContextPtr held = newContext(out.get());
      cairo_t* cr = held.get();
      bool showObject = !f.hideObject && !f.knockout;
      auto paintShadow = [&] {
        cairo_set_source_rgb(cr, ((f.color >> 16) & 0xFF) / 255.0, ((f.color >> 8) & 0xFF) / 255.0,
                             (f.color & 0xFF) / 255.0);
        cairo_mask_surface(cr, s.surface.get(), 0, 0);
      };
      if (!f.inner) paintShadow();
      if (showObject) {
        cairo_set_source_surface(cr, layer.get(), 0, 0);
        cairo_paint(cr);
      }
      if (f.inner) paintShadow();
    }
    layer = std::move(out);
  }
}

}  // namespace rt
