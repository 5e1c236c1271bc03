#include "runtime/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/RenderPass.h"
#include "runtime/render/RenderThreads.h"

namespace rt {

namespace {

// More redraw rectangles than this cost more in clipping and culling than they save.
constexpr size_t MAX_RECTS = 24;
// Tiles covering many rectangles do not overlap, and cost less per rectangle.
constexpr size_t MAX_TILE_RECTS = 64;
// A redraw of this many device pixels or more is drawn in BANDS horizontal bands, as many
// at once as there are threads; a smaller one in one go (the walk that prepares the bands
// would cost more than they save). Cairo rounds a few edge pixels differently inside a
// clip, so the bands depend on the redrawn area alone, never on the threads: one thread
// or four draw the same bytes. There are more bands than threads because the work is far
// from even down the screen (the face and the hair are in the middle), and each thread
// takes the next band as it finishes one.
constexpr double BAND_MIN_PIXELS = 256.0 * 1024;
constexpr int BANDS = 8;

// The static art: objects at the bottom of the screen that have stayed the same for this
// many frames (doubled for each picture of them lost soon after being made) are drawn once
// into an opaque picture of the whole target, which each redraw copies instead. The run
// goes down into containers that draw nothing of their own, but not into one of more than
// STATIC_MAX_CHILDREN children (the strands of a head of hair: some of them turn at each
// comb step, and each turn would cost a new picture of everything below).
constexpr uint64_t STATIC_FRAMES = 8;
constexpr size_t STATIC_MAX_CHILDREN = 64;
// The frames an object stays the same before the renderer may show it from a picture of its own.
constexpr uint64_t STATIC_DESCEND_WITHIN = 3;
// A partial redraw makes a new picture only when it redraws at most this share of the screen.
constexpr double STATIC_REMAKE_SHARE = 0.05;
// What a redraw of part of the screen may spend making new pictures of what stays the same,
// in RenderPass's estimated milliseconds: a comb stroke's strands repay their pictures within
// a few frames, and with 2 a stroke drew hundreds of them again and again while each waited
// for its turn (comb frames 76 M instructions on one thread, 55 M with 8). More makes the
// first frames of a stroke, where every strand is ready for one at once, slower still.
constexpr double PARTIAL_MAKE_MS = 8.0;

// A frame that redraws at most this share of the screen (or nothing) also makes, ahead of
// need, pictures that still subtrees have earned, for at most this many estimated ms: the
// first redraw over them (a cut's release, a stroke's first steps) then shows them instead
// of drawing them all path by path. A frame that draws nothing still counts as a frame for
// the pictures' waits: the pause before a stroke is what gives the strands their pictures.
constexpr double QUIET_SHARE = 0.05;
constexpr double QUIET_MAKE_MS = 4.0;

double area(const Rect& r) { return r.isEmpty() ? 0 : r.width * r.height; }

/// Whether the static art may go down into `o`: a plain container, drawn as its children
/// one after the other straight onto the target.
bool plainContainer(const DisplayObject& o, bool isStage) {
  if (!o.isContainer() || !o.visible() || o.isMask()) return false;
  if (o.mask() || !o.filters().empty() || o.blendMode() != BlendMode::Normal || o.cacheAsBitmap() || o.scale9Grid())
    return false;
  if (!isStage && o.opaqueBackground()) return false;
  const Graphics* g = o.graphicsIfAny();
  return !g || g->empty();
}

/// Whether nothing in o's subtree is masked: a mask elsewhere in the tree may change without
/// changing the subtree's version.
bool unmaskedTree(const DisplayObject& o) {
  if (o.mask()) return false;
  if (o.isContainer())
    for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children())
      if (!unmaskedTree(*c)) return false;
  return true;
}

void childMatrix(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& pct, Matrix& m,
                 ColorTransform& ct) {
  // As the walk composes them.
  m = o.matrix().then(toDevice);
  ColorTransform own = o.colorTransform();
  own.alphaMultiplier *= o.alpha();
  ct = own.then(pct);
}

/// Many rectangles (the old and new places of many turned strands) covered by tiles TILE
/// device pixels wide and `tall` high: each row of tiles gives a rectangle per run of covered
/// tiles, joined to the run of the same columns above it. Far tighter than their bounding
/// rectangle (which merging them pair by pair comes to, each merge adding a little), and none
/// overlap.
std::vector<Rect> tileCover(const std::vector<Rect>& rects, const Rect& all, double tall) {
  constexpr double TILE = 16;
  const int x0 = static_cast<int>(std::floor(all.x / TILE)), y0 = static_cast<int>(std::floor(all.y / tall));
  const int cols = static_cast<int>(std::ceil(all.right() / TILE)) - x0;
  const int rows = static_cast<int>(std::ceil(all.bottom() / tall)) - y0;
  if (cols <= 0 || rows <= 0 || double(cols) * rows > 1 << 20) return {all};
  std::vector<uint8_t> covered(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
  for (const auto& r : rects) {
    if (r.isEmpty()) continue;
    int c0 = std::max(0, static_cast<int>(std::floor(r.x / TILE)) - x0);
    int c1 = std::min(cols, static_cast<int>(std::ceil(r.right() / TILE)) - x0);
    int r0 = std::max(0, static_cast<int>(std::floor(r.y / tall)) - y0);
    int r1 = std::min(rows, static_cast<int>(std::ceil(r.bottom() / tall)) - y0);
    for (int y = r0; y < r1; ++y)
      std::fill(covered.begin() + y * cols + c0, covered.begin() + y * cols + std::max(c0, c1), 1);
  }
  std::vector<Rect> out;
  // A run of tiles right under one of the same columns in the row above makes that one
  // taller: Cairo does work for each rectangle of a clip in every fill.
  std::vector<size_t> above, here;
  for (int y = 0; y < rows; ++y) {
    here.clear();
    for (int x = 0; x < cols;) {
      if (!covered[static_cast<size_t>(y * cols + x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < cols && covered[static_cast<size_t>(y * cols + end)]) ++end;
      // Tiles stop at the edges of the area the rectangles span.
      Rect run = Rect{(x0 + x) * TILE, (y0 + y) * tall, (end - x) * TILE, tall}.intersected(all);
      auto same = std::find_if(above.begin(), above.end(), [&](size_t i) {
        return out[i].x == run.x && out[i].width == run.width && out[i].bottom() == run.y;
      });
      if (same != above.end()) {
        out[*same].height = run.bottom() - out[*same].y;
        here.push_back(*same);
      } else {
        here.push_back(out.size());
        out.push_back(run);
      }
      x = end;
    }
    std::swap(above, here);
  }
  return out;
}

/// Merges overlapping or nearly-touching rectangles, then the cheapest pairs, down to MAX_RECTS.
void mergeRects(std::vector<Rect>& rects) {
  if (rects.size() > MAX_RECTS * 2) {
    Rect all;
    for (const auto& r : rects) all = all.united(r);
    // Rows of tiles as tall as they must be for few enough rectangles.
    std::vector<Rect> tiles;
    for (double tall = 16; tall <= 256; tall *= 2) {
      tiles = tileCover(rects, all, tall);
      if (tiles.size() <= MAX_TILE_RECTS) break;
    }
    rects = tiles.size() <= MAX_TILE_RECTS ? std::move(tiles) : std::vector<Rect>{all};
    return;
  }
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        Rect u = rects[i].united(rects[j]);
        // Merging costs little when the union adds little to what the two cover.
        double covered = area(rects[i]) + area(rects[j]) - area(rects[i].intersected(rects[j]));
        if (area(u) <= covered * 1.15 + 256) {
          rects[i] = u;
          rects.erase(rects.begin() + j);
          merged = true;
        }
      }
  }
  while (rects.size() > MAX_RECTS) {
    size_t bi = 0, bj = 1;
    double best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        double growth = area(rects[i].united(rects[j])) - area(rects[i]) - area(rects[j]);
        if (best < 0 || growth < best) best = growth, bi = i, bj = j;
      }
    rects[bi] = rects[bi].united(rects[bj]);
    rects.erase(rects.begin() + bj);
  }
}

/// The ancestor whose picture a change of `o` alters as a whole: a cached or filtered one
/// redraws (and its shadow moves) with any change inside it.
const DisplayObject& redrawRoot(const DisplayObject& o) {
  const DisplayObject* root = &o;
  for (const DisplayObject* p = o.parentRaw(); p; p = p->parentRaw())
    if (p->cacheAsBitmap() || !p->filters().empty()) root = p;
  return *root;
}

/// Whether `o` draws anything where it stands: it and its ancestors are shown, and the alpha
/// composed down to it, as the walk composes it, leaves something to see. Objects inside a
/// mask count as shown: they are drawn through what the mask covers.
bool showsAnything(const DisplayObject& o) {
  constexpr int MAX_CHAIN = 64;
  const DisplayObject* chain[MAX_CHAIN];
  int n = 0;
  for (const DisplayObject* p = &o; p; p = p->parentRaw()) {
    if (p->isMask() || n == MAX_CHAIN) return true;
    if (!p->visible()) return false;
    chain[n++] = p;
  }
  ColorTransform ct;
  while (n-- > 0) {
    const DisplayObject& p = *chain[n];
    ColorTransform own = p.colorTransform();
    own.alphaMultiplier *= p.alpha();
    ct = own.then(ct);
    if (RenderPass::fullyTransparent(ct)) return false;
    // A layer (mask, filter, blend, bitmap caching) is faded as a whole; what is inside it
    // is drawn at full alpha.
    const bool layer = (p.mask() && p.mask().get() != &p) || !p.filters().empty() ||
                       p.blendMode() != BlendMode::Normal || p.cacheAsBitmap();
    if (layer && ct.alphaOffset == 0) ct.alphaMultiplier = 1;
  }
  return true;
}

bool nearlySame(const Matrix& a, const Matrix& b) {
  auto close = [](double x, double y) { return std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)}); };
  return close(a.a, b.a) && close(a.b, b.b) && close(a.c, b.c) && close(a.d, b.d) && close(a.tx, b.tx) &&
         close(a.ty, b.ty);
}

void coverOrBox(const DrawnPlace& c, std::vector<Rect>& out) {
  if (c.stageBounds.isEmpty()) return;
  size_t before = out.size();
  RenderPass::coverBox(c.localBounds, c.stageMatrix, c.margin, out);
  if (out.size() == before) out.push_back(c.stageBounds);
}

/// For an object that changed without moving or changing how it is shown (a timeline's
/// frame, children added or taken away, strokes added to its drawing): adds the stage
/// areas that differ from its last drawing and returns true. False when it cannot tell;
/// then its whole old and new place must be redrawn.
bool finerChanges(RenderCaches& caches, const DisplayObject& o, std::vector<Rect>& out) {
  const ObjectCache* rc = caches.find(o);
  if (!rc || !rc->snapshot.valid || !o.stage() || o.isMask()) return false;
  // Only the drawing and the children of an object are compared; other kinds draw more.
  if (dynamic_cast<const Stage*>(&o) || dynamic_cast<const Bitmap*>(&o) || dynamic_cast<const TextField*>(&o))
    return false;
  for (const DisplayObject* p = o.parentRaw(); p; p = p->parentRaw())
    if (p->isMask()) return false;
  const DirtySnapshot& s = rc->snapshot;
  const DisplayObjectContainer* parent = o.parentRaw();
  if (s.parent != parent || !parent || s.index != parent->getChildIndex(&o)) return false;
  if (s.visible != o.visible() || s.cacheAsBitmap != o.cacheAsBitmap() || s.alpha != o.alpha() ||
      !(s.ct == o.colorTransform()) || s.blend != o.blendMode() || s.mask != o.mask().get() ||
      s.background != o.opaqueBackground() || s.scale9 != o.scale9Grid() || s.filterCount != o.filters().size())
    return false;
  // These draw the subtree as one picture, or fill its whole bounds.
  if (o.cacheAsBitmap() || o.mask() || !o.filters().empty() || o.blendMode() != BlendMode::Normal ||
      o.opaqueBackground() || o.scale9Grid())
    return false;
  // Drawn as it was and showing nothing now, it showed nothing then either: any change of an
  // ancestor that hid it marks that ancestor.
  if (!showsAnything(o)) return true;
  Matrix now = o.concatenatedMatrix();
  if (!nearlySame(now, s.stageMatrix)) return false;

  const Graphics* g = o.graphicsIfAny();
  if ((g ? g->version() : 0) != s.graphicsVersion) {
    static const std::vector<ShapePath> none;
    const auto& paths = g ? g->paths() : none;
    size_t keep = s.pathCount ? s.pathCount - 1 : 0;
    if (paths.size() >= keep && hashPaths(paths, keep) == s.prefixHash) {
      // Paths were added (a trail grows): the new ones, and the old last one that may have grown.
      if (s.pathCount) RenderPass::coverBox(s.lastPathBounds, now, 0, out);
      for (size_t i = keep; i < paths.size(); ++i) RenderPass::coverBox(drawnPathBounds(paths[i]), now, 0, out);
    } else {
      RenderPass::coverBox(s.ownBounds, now, 0, out);
      BoundsBuilder bb;
      for (const auto& p : paths) {
        Rect b = drawnPathBounds(p);
        bb.add(b.x, b.y);
        bb.add(b.right(), b.bottom());
      }
      if (!paths.empty()) RenderPass::coverBox(bb.rect(), now, 0, out);
    }
  }
  if (!o.isContainer()) return true;

  // Children: those gone clear where they were, those new draw where they are; those that
  // stayed must keep their order (each change of their own marks them dirty by itself).
  const auto& kids = static_cast<const DisplayObjectContainer&>(o).children();
  std::unordered_map<const DisplayObject*, size_t> index;
  index.reserve(kids.size());
  for (size_t i = 0; i < kids.size(); ++i) index.emplace(kids[i].get(), i);
  std::vector<bool> stayed(kids.size(), false);
  bool any = false;
  size_t last = 0;
  for (const auto& c : s.children) {
    auto child = c.child.lock();
    auto it = child ? index.find(child.get()) : index.end();
    if (it == index.end()) {
      coverOrBox(c.place, out);
      continue;
    }
    if ((any && it->second <= last) || stayed[it->second]) return false;
    stayed[it->second] = true;
    last = it->second;
    any = true;
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    if (stayed[i]) continue;
    const DisplayObject& c = *kids[i];
    if (c.isMask()) return false;
    if (!c.visible()) continue;
    double margin = 0;
    const Rect& local = caches.localBounds(c, &margin);
    RenderPass::coverBox(local, c.concatenatedMatrix(), margin, out);
  }
  return true;
}

void paintBackground(cairo_t* cr, const Stage& stage) {
  uint32_t bg = stage.opaqueBackground().value_or(0xFFFFFF);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

Matrix stageScale(const Stage& stage, int w, int h) {
  return Matrix::scaling(double(w) / std::max(1, stage.stageWidth()), double(h) / std::max(1, stage.stageHeight()));
}

/// Limits what `cr` draws to `rects` (all of its target when there are none).
void clipTo(cairo_t* cr, const std::vector<Rect>& rects) {
  if (rects.empty()) return;
  cairo_new_path(cr);
  for (const auto& r : rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
}

/// Cairo's 4 × 4 rasteriser (the fast antialiasing of medium and high quality) lays into the
/// first and last columns of a clip coverage of what crosses them from outside: an outline
/// leaving a redrawn rectangle at its side came out up to 60 levels darker than the same pixel
/// of a whole redraw, and stayed so until that place was redrawn whole. So a partial redraw
/// clips EDGE_COLUMNS wider on both sides of each rectangle and puts those columns back as they
/// were wherever no rectangle covers them.
constexpr int EDGE_COLUMNS = 2;

class SideEdges {
 public:
  SideEdges(cairo_surface_t* target, const std::vector<Rect>& rects, bool fastAntialias) : _target(target) {
    _clip = rects;
    if (!fastAntialias || rects.empty() || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    cairo_surface_flush(target);
    _data = cairo_image_surface_get_data(target);
    _stride = cairo_image_surface_get_stride(target);
    std::vector<const Rect*> near;
    for (auto& r : _clip) {
      const int left = std::max(0, toInt(r.x) - EDGE_COLUMNS), right = std::min(w, toInt(r.right()) + EDGE_COLUMNS);
      const int y0 = std::max(0, toInt(r.y)), y1 = std::min(h, toInt(r.bottom()));
      const Rect wide{double(left), r.y, double(right - left), r.height};
      near.clear();
      for (const auto& o : rects)
        if (o.intersects(wide)) near.push_back(&o);
      auto covered = [&](int x, int y) {
        for (const Rect* o : near)
          if (x >= o->x && x < o->right() && y >= o->y && y < o->bottom()) return true;
        return false;
      };
      for (int x = left; x < right; ++x) {
        if (x == toInt(r.x)) x = toInt(r.right());
        if (x >= right) break;
        for (int y = y0; y < y1; ++y)
          if (!covered(x, y)) _kept.push_back({x, y, pixel(x, y)});
      }
      r = wide;
    }
  }
  SideEdges(const SideEdges&) = delete;
  SideEdges& operator=(const SideEdges&) = delete;
  ~SideEdges() {
    if (_kept.empty()) return;
    cairo_surface_flush(_target);
    for (const auto& k : _kept) pixel(k.x, k.y) = k.value;
    cairo_surface_mark_dirty(_target);
  }
  /// The rectangles to clip to.
  const std::vector<Rect>& clip() const { return _clip; }

 private:
  struct Kept {
    int x, y;
    uint32_t value;
  };
  uint32_t& pixel(int x, int y) const {
    return reinterpret_cast<uint32_t*>(_data + static_cast<ptrdiff_t>(y) * _stride)[x];
  }
  cairo_surface_t* _target;
  std::vector<Rect> _clip;
  unsigned char* _data = nullptr;
  int _stride = 0;
  std::vector<Kept> _kept;
};

/// `count` bands of whole rows across `rects` (or the screen when there are none), each
/// with about as many of the pixels to redraw.
std::vector<Rect> splitBands(const std::vector<Rect>& rects, const Rect& screen, int count) {
  std::vector<Rect> areas = rects.empty() ? std::vector<Rect>{screen} : rects;
  int top = toInt(screen.bottom()), bottom = toInt(screen.y);
  for (const auto& r : areas) top = std::min(top, toInt(r.y)), bottom = std::max(bottom, toInt(r.bottom()));
  std::vector<double> rowWidth(static_cast<size_t>(std::max(0, bottom - top)), 0.0);
  double total = 0;
  for (const auto& r : areas)
    for (int y = toInt(r.y); y < toInt(r.bottom()); ++y)
      rowWidth[static_cast<size_t>(y - top)] += r.width, total += r.width;
  std::vector<Rect> bands;
  int y0 = top;
  double sum = 0;
  for (int y = top; y < bottom; ++y) {
    sum += rowWidth[static_cast<size_t>(y - top)];
    bool last = y + 1 == bottom;
    if (last || sum >= total * double(bands.size() + 1) / count) {
      bands.push_back({screen.x, double(y0), screen.width, double(y + 1 - y0)});
      y0 = y + 1;
    }
  }
  return bands;
}

}  // namespace

void renderObject(cairo_t* cr, const DisplayObject& o, const Matrix& toDevice, const ColorTransform& ct) {
  if (!cr) return;
  RenderCaches caches;
  RenderPass pass(cr, caches);
  if (o.stage()) pass.setQuality(o.stage()->quality());
  pass.drawObject(o, toDevice, ct, true);
}

StageRenderer::StageRenderer(Stage& stage) : StageRenderer(stage, stage.runtime().service<PictureBudget>()) {}

StageRenderer::StageRenderer(Stage& stage, PictureBudget& pictures)
    : _stage(stage),
      _w(stage.stageWidth()),
      _h(stage.stageHeight()),
      _pictures(&pictures),
      _threads(defaultRenderThreads()) {
  _pictures->setDevice(this, _w, _h);
}

StageRenderer::~StageRenderer() { _pictures->forgetDevice(this); }

void StageRenderer::setThreads(int threads) {
  _threads = std::max(1, threads);
  if (_pool && _pool->threads() != _threads) _pool.reset();
}

void StageRenderer::setDeviceSize(int width, int height) {
  if (width == _w && height == _h) return;
  _w = width;
  _h = height;
  _needFull = true;
  _pictures->setDevice(this, _w, _h);
}

Matrix StageRenderer::stageToDevice() const { return stageScale(_stage, _w, _h); }

bool StageRenderer::checkTarget(cairo_surface_t* target) {
  if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
    trace("render: the target is not an image surface");
    return false;
  }
  int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  if (w != _w || h != _h) {
    trace("render: target is", w, "x", h, "but the device is", _w, "x", _h, "- following the target");
    setDeviceSize(w, h);
  }
  if (target != _lastTarget) _needFull = true;
  _lastTarget = target;
  return true;
}

void StageRenderer::draw(cairo_surface_t* target, const std::vector<Rect>& rects) {
  // One count for every renderer sharing the budget: pictures are shared out by when they were shown.
  uint64_t frame = _pictures->nextFrame();
  double pixels = 0;
  for (const auto& r : rects) pixels += area(r);
  const bool fromStatic = prepareStatic(rects.empty(), pixels, frame);
  _staticShown = 0;
  if (fromStatic)
    for (const auto& level : _static.levels) _staticShown += level.kids.size();
  Matrix s = stageToDevice();
  cairo_surface_t* art = _static.picture.get();
  // A redraw of part of the screen spends a few milliseconds at most making new pictures,
  // so that a frame of play never waits long for them; a whole redraw draws everything anyway.
  paint(
      target, rects, frame, rects.empty() ? 1e18 : PARTIAL_MAKE_MS,
      [&](cairo_t* cr) {
        if (!fromStatic) {
          paintBackground(cr, _stage);
          return;
        }
        // Whole pixels, copied as they are.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, art, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
      },
      [&](RenderPass& pass) {
        if (fromStatic) pass.setSkips(&_skips);
        pass.drawObject(_stage, s, ColorTransform{}, true);
      });
  _aheadSettled = false;
  if (!rects.empty() && pixels <= double(_w) * _h * QUIET_SHARE) _aheadSettled = !makeAhead(target, frame);
}

void StageRenderer::idleFrame(cairo_surface_t* target) {
  // The skips still hold when nothing is redrawn, unless the art's picture was lost with the
  // device or the stage's settings. A walk that found nothing to make or wait for would find
  // the same again while nothing changes.
  if (!_skips.empty() && !staticValid()) return;
  const uint64_t frame = _pictures->nextFrame();
  if (!_aheadSettled) _aheadSettled = !makeAhead(target, frame);
}

bool StageRenderer::makeAhead(cairo_surface_t* target, uint64_t frame) {
  if (!_autoPictures || frame == 0) return false;
  Matrix s = stageToDevice();
  ContextPtr cr = newContext(target);
  RenderPass pass(cr.get(), _caches, s.a, s.d);
  pass.setPreparing();
  pass.setAutoCaching(*_pictures, frame, QUIET_MAKE_MS);
  pass.setQuality(_stage.quality());
  pass.setSkips(&_skips);
  return pass.makeEarnedPictures(_stage, s, ColorTransform{});
}

void StageRenderer::paint(cairo_surface_t* target, const std::vector<Rect>& rects, uint64_t frame, double makeMs,
                          const Under& under, const Walk& walk) {
  double pixels = rects.empty() ? double(_w) * _h : 0;
  for (const auto& r : rects) pixels += area(r);
  const StageQuality q = _stage.quality();
  const SideEdges edges(target, rects, q == StageQuality::Medium || q == StageQuality::High);
  if (pixels >= BAND_MIN_PIXELS && _h >= BANDS * 16) {
    drawBands(target, rects, edges.clip(), frame, makeMs, under, walk);
    return;
  }
  ContextPtr cr = newContext(target);
  clipTo(cr.get(), edges.clip());
  under(cr.get());
  Matrix s = stageToDevice();
  RenderPass pass(cr.get(), _caches, s.a, s.d);
  if (_autoPictures) pass.setAutoCaching(*_pictures, frame, makeMs);
  pass.setQuality(_stage.quality());
  pass.setRecording(s.inverted());
  pass.setFocus(_stage.focus().get());
  pass.setCullRects(rects);
  walk(pass);
  _skipped = pass.skipped();
}

void StageRenderer::drawBands(cairo_surface_t* target, const std::vector<Rect>& rects, const std::vector<Rect>& clip,
                              uint64_t frame, double makeMs, const Under& under, const Walk& walk) {
  Matrix s = stageToDevice();
  // First one walk on this thread that draws nothing but leaves in the caches all a drawing
  // walk would (places recorded, pictures decided); then the pictures, drawn at once; then
  // the bands, which only read them.
  if (!_pool) _pool = std::make_unique<RenderThreads>(_threads);
  {
    ContextPtr cr = newContext(target);
    clipTo(cr.get(), clip);
    RenderPass prepare(cr.get(), _caches, s.a, s.d);
    prepare.setPreparing();
    if (_autoPictures) prepare.setAutoCaching(*_pictures, frame, makeMs);
    prepare.setQuality(_stage.quality());
    prepare.setRecording(s.inverted());
    prepare.setFocus(_stage.focus().get());
    prepare.setCullRects(rects);
    RenderPass::Deferred deferred;
    prepare.setDeferring(&deferred);
    walk(prepare);
    prepare.makeDeferred(*_pool);
    _skipped = prepare.skipped();
  }
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  const std::vector<Rect> parts = splitBands(rects, {0, 0, double(_w), double(_h)}, BANDS);
  _pool->run(static_cast<int>(parts.size()), [&](int i) {
    const Rect& band = parts[static_cast<size_t>(i)];
    std::vector<Rect> cull, clipped;
    for (const auto& r : rects)
      if (Rect part = r.intersected(band); !part.isEmpty()) cull.push_back(part);
    if (!rects.empty() && cull.empty()) return;
    for (const auto& r : clip)
      if (Rect part = r.intersected(band); !part.isEmpty()) clipped.push_back(part);
    // A surface of this thread's own over the target's pixels: each band writes only its rows.
    SurfacePtr rows(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, _w, _h, stride));
    {
      ContextPtr cr = newContext(rows.get());
      clipTo(cr.get(), rects.empty() ? std::vector<Rect>{band} : clipped);
      under(cr.get());
      RenderPass pass(cr.get(), _caches, s.a, s.d);
      pass.setBand(_autoPictures);
      pass.setQuality(_stage.quality());
      pass.setFocus(_stage.focus().get());
      pass.setCullRects(std::move(cull));
      walk(pass);
    }
    cairo_surface_finish(rows.get());
  });
}

bool StageRenderer::stillFor(const DisplayObject& o, uint64_t frames) {
  StaticWatch& w = _caches.of(o).watch;
  if (w.version != o.subtreeVersion() || w.since == 0) {
    w.version = o.subtreeVersion();
    w.since = _renders;
  }
  if (_renders - w.since < frames) return false;
  if (w.unmaskedVersion != o.subtreeVersion()) {
    w.unmasked = unmaskedTree(o);
    w.unmaskedVersion = o.subtreeVersion();
  }
  return w.unmasked;
}

std::vector<StageRenderer::StaticLevel> StageRenderer::stablePrefix() {
  std::vector<StaticLevel> out;
  const uint64_t frames = STATIC_FRAMES << _staticMisses;
  const DisplayObject* node = &_stage;
  Matrix toDevice = stageToDevice();
  ColorTransform pct;
  while (node && plainContainer(*node, node == &_stage)) {
    StaticLevel level;
    childMatrix(*node, toDevice, pct, level.m, level.ct);
    if (RenderPass::fullyTransparent(level.ct)) break;
    level.container = node->weak_from_this();
    const auto& kids = static_cast<const DisplayObjectContainer&>(*node).children();
    size_t k = 0;
    while (k < kids.size() && stillFor(*kids[k], frames)) {
      level.kids.push_back(kids[k]);
      level.versions.push_back(kids[k]->subtreeVersion());
      ++k;
    }
    // Down into the first object that changed, when it changed lately: one still for a few
    // frames may be shown from a picture of its own, which would hold the art below again.
    node = nullptr;
    if (k < kids.size() && kids[k]->isContainer() &&
        static_cast<const DisplayObjectContainer&>(*kids[k]).children().size() <= STATIC_MAX_CHILDREN &&
        _renders - _caches.of(*kids[k]).watch.since < STATIC_DESCEND_WITHIN)
      node = kids[k].get();
    toDevice = level.m;
    pct = level.ct;
    out.push_back(std::move(level));
  }
  while (!out.empty() && out.back().kids.empty()) out.pop_back();
  return out;
}

bool StageRenderer::staticValid() const {
  if (!_static.picture || _static.w != _w || _static.h != _h || _static.quality != _stage.quality() ||
      _static.background != _stage.opaqueBackground().value_or(0xFFFFFF) || _static.levels.empty())
    return false;
  const DisplayObject* expect = &_stage;
  Matrix toDevice = stageToDevice();
  ColorTransform pct;
  for (size_t i = 0; i < _static.levels.size(); ++i) {
    const StaticLevel& level = _static.levels[i];
    auto c = level.container.lock();
    if (!c || c.get() != expect || !plainContainer(*c, expect == &_stage)) return false;
    Matrix m;
    ColorTransform ct;
    childMatrix(*c, toDevice, pct, m, ct);
    if (!(m == level.m) || !(ct == level.ct)) return false;
    const auto& kids = static_cast<const DisplayObjectContainer&>(*c).children();
    const size_t n = level.kids.size();
    if (kids.size() < n + (i + 1 < _static.levels.size() ? 1 : 0)) return false;
    for (size_t j = 0; j < n; ++j)
      if (kids[j].get() != level.kids[j].lock().get() || kids[j]->subtreeVersion() != level.versions[j]) return false;
    if (i + 1 < _static.levels.size()) expect = kids[n].get();
    toDevice = m;
    pct = ct;
  }
  return true;
}

bool StageRenderer::prepareStatic(bool whole, double pixels, uint64_t frame) {
  _skips.clear();
  if (!_autoPictures || !_staticArt) {
    _static = {};
    return false;
  }
  bool valid = staticValid();
  if (!valid && !_static.levels.empty()) {
    // Lost soon after being made: what looked still was not; wait longer next time.
    if (_renders - _static.madeAt < STATIC_FRAMES * 4) _staticMisses = std::min(_staticMisses + 1, 4);
    _static.levels.clear();
    // What changed (the first step of a stroke) goes on changing for a while.
    _nextStaticTry = _renders + STATIC_FRAMES;
  }
  // A redraw of part of the screen keeps a picture that still holds, and makes a new one
  // only on a frame that redraws little (drawing all of it there costs what the rest of a
  // stroke's frame would); a whole redraw, which draws everything anyway, takes in all that
  // has stayed the same since.
  // The walk skips what the picture holds.
  auto useStatic = [this] {
    for (const auto& level : _static.levels) _skips.push_back({level.container.lock().get(), level.kids.size()});
    return true;
  };
  if (!valid && !whole && (_renders < _nextStaticTry || pixels > double(_w) * _h * STATIC_REMAKE_SHARE)) return false;
  if (valid && !whole) {
    return useStatic();
  }
  std::vector<StaticLevel> levels = stablePrefix();
  if (levels.empty()) {
    if (!valid) _static.picture.reset();
    return false;
  }
  bool same = valid && levels.size() == _static.levels.size();
  for (size_t i = 0; same && i < levels.size(); ++i)
    same = levels[i].container.lock() == _static.levels[i].container.lock() &&
           levels[i].kids.size() == _static.levels[i].kids.size();
  if (!same) {
    if (!whole) _nextStaticTry = _renders + STATIC_FRAMES;
    buildStatic(std::move(levels), frame, whole ? 1e18 : 2.0);
  }
  return useStatic();
}

void StageRenderer::buildStatic(std::vector<StaticLevel> levels, uint64_t frame, double makeMs) {
  if (!_static.picture || _static.w != _w || _static.h != _h) {
    _static.picture.reset();
    _static.picture = newImageSurface(_w, _h);
    if (!_static.picture) {
      _static = {};
      return;
    }
  }
  _static.w = _w;
  _static.h = _h;
  _static.quality = _stage.quality();
  _static.background = _stage.opaqueBackground().value_or(0xFFFFFF);
  _static.levels = std::move(levels);
  _static.madeAt = _renders;
  std::vector<std::pair<std::shared_ptr<const DisplayObject>, size_t>> draws;
  for (const auto& level : _static.levels) draws.emplace_back(level.container.lock(), level.kids.size());
  // Drawn as a whole redraw would draw these objects, in the same bands, making the pictures
  // of them that the frame would make: the same pixels.
  paint(
      _static.picture.get(), {}, frame, makeMs, [&](cairo_t* cr) { paintBackground(cr, _stage); },
      [&](RenderPass& pass) {
        for (size_t i = 0; i < draws.size(); ++i)
          pass.drawChildRange(*draws[i].first, _static.levels[i].m, _static.levels[i].ct, 0, draws[i].second);
      });
  cairo_surface_mark_dirty(_static.picture.get());
}

std::vector<Rect> StageRenderer::render(cairo_surface_t* target) {
  if (!checkTarget(target)) return {};
  ++_renders;
  Rect screen{0, 0, double(_w), double(_h)};
  if (_needFull || _stage.allDirty()) {
    renderAll(target);
    return {screen};
  }
  auto objects = _stage.takeDirtyObjects();
  auto stageRects = _stage.takeDirtyRects();
  _skipped = 0;
  if (objects.empty() && stageRects.empty()) {
    idleFrame(target);
    return {};
  }
  _aheadSettled = false;

  Matrix s = stageToDevice();
  std::vector<Rect> rects, stageSpace = std::move(stageRects);
  // Each changed object clears where it was and draws where it is now.
  std::unordered_set<const DisplayObject*> seen;
  for (const auto& w : objects) {
    auto o = w.lock();
    if (!o) continue;
    const DisplayObject& root = redrawRoot(*o);
    if (!seen.insert(&root).second) continue;
    if (&root == o.get() && finerChanges(_caches, root, stageSpace)) continue;
    if (const ObjectCache* rc = _caches.find(root)) coverOrBox(rc->drawn, stageSpace);
    if (root.stage() == &_stage && showsAnything(root)) {
      double margin = 0;
      const Rect& local = _caches.localBounds(root, &margin);
      RenderPass::coverBox(local, root.concatenatedMatrix(), margin, stageSpace);
    }
  }
  for (const auto& r : stageSpace) {
    if (r.isEmpty()) continue;
    Rect d = s.applyRect(r).inflated(2).roundedOut().intersected(screen);
    if (!d.isEmpty()) rects.push_back(d);
  }
  mergeRects(rects);
  if (rects.empty()) {
    idleFrame(target);
    return {};
  }

  draw(target, rects);
  cairo_surface_mark_dirty(target);
  return rects;
}

void StageRenderer::renderAll(cairo_surface_t* target) {
  if (!checkTarget(target)) return;
  ++_renders;
  _stage.takeDirtyObjects();
  _stage.takeDirtyRects();
  _stage.clearAllDirty();
  _needFull = false;
  draw(target, {});
  cairo_surface_mark_dirty(target);
}

bool writeStagePng(Stage& stage, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0 || width > BitmapData::MAX_SIDE || height > BitmapData::MAX_SIDE) {
    trace("writeStagePng: bad size", width, "x", height);
    return false;
  }
  SurfacePtr surface = newImageSurface(width, height);
  if (!surface) {
    trace("writeStagePng: cannot allocate", width, "x", height);
    return false;
  }
  {
    ContextPtr cr = newContext(surface.get());
    paintBackground(cr.get(), stage);
    Matrix s = stageScale(stage, width, height);
    // A side picture with a table of its own: it records nothing, so the window's own
    // redraws stay right.
    RenderCaches caches;
    RenderPass pass(cr.get(), caches, s.a, s.d);
    pass.setQuality(stage.quality());
    pass.setFocus(stage.focus().get());
    pass.drawObject(stage, s, ColorTransform{}, true);
  }
  cairo_status_t st = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    trace("writeStagePng: cannot write", path, "-", cairo_status_to_string(st));
    return false;
  }
  return true;
}

}  // namespace rt
