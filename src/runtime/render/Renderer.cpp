#include "runtime/render/Renderer.h"

#include <cairo.h>

#include <unordered_set>

#include "runtime/display/Trace.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/RenderPass.h"

namespace rt {

namespace {

// More redraw rectangles than this cost more in clipping and culling than they save.
constexpr size_t MAX_RECTS = 24;

double area(const Rect& r) { return r.isEmpty() ? 0 : r.width * r.height; }

/// Merges overlapping or nearly-touching rectangles, then the cheapest pairs, down to MAX_RECTS.
void mergeRects(std::vector<Rect>& rects) {
  if (rects.size() > 160) {
    Rect all;
    for (const auto& r : rects) all = all.united(r);
    rects = {all};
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

}  // namespace

void renderObject(cairo_t* cr, const DisplayObject& o, const Matrix& toDevice, const ColorTransform& ct) {
  if (!cr) return;
  RenderPass pass(cr);
  if (o.stage()) pass.setQuality(o.stage()->quality());
  pass.drawObject(o, toDevice, ct, true);
}

StageRenderer::StageRenderer(Stage& stage) : _stage(stage), _w(stage.stageWidth()), _h(stage.stageHeight()) {}

void StageRenderer::setDeviceSize(int width, int height) {
  if (width == _w && height == _h) return;
  _w = width;
  _h = height;
  _needFull = true;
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

void StageRenderer::draw(cairo_t* cr, std::vector<Rect> cull) {
  Matrix s = stageToDevice();
  RenderPass pass(cr, s.a, s.d);
  pass.setQuality(_stage.quality());
  pass.setRecording(s.inverted());
  pass.setFocus(_stage.focus().get());
  pass.setCullRects(std::move(cull));
  pass.drawObject(_stage, s, ColorTransform{}, true);
  _skipped = pass.skipped();
}

std::vector<Rect> StageRenderer::render(cairo_surface_t* target) {
  if (!checkTarget(target)) return {};
  Rect screen{0, 0, double(_w), double(_h)};
  if (_needFull || _stage.allDirty()) {
    renderAll(target);
    return {screen};
  }
  auto objects = _stage.takeDirtyObjects();
  auto stageRects = _stage.takeDirtyRects();
  _skipped = 0;
  if (objects.empty() && stageRects.empty()) return {};

  Matrix s = stageToDevice();
  std::vector<Rect> rects, stageSpace = std::move(stageRects);
  // Each changed object clears where it was and draws where it is now.
  std::unordered_set<const DisplayObject*> seen;
  for (const auto& w : objects) {
    auto o = w.lock();
    if (!o) continue;
    const DisplayObject& root = redrawRoot(*o);
    if (!seen.insert(&root).second) continue;
    if (const RenderCache* rc = root.renderCache(); rc && !rc->lastStageBounds.isEmpty()) {
      size_t before = stageSpace.size();
      RenderPass::coverBox(rc->lastLocalBounds, rc->lastStageMatrix, rc->lastMargin, stageSpace);
      if (stageSpace.size() == before) stageSpace.push_back(rc->lastStageBounds);
    }
    if (root.stage() == &_stage && root.visible()) {
      double margin = 0;
      const Rect& local = RenderPass::localBounds(root, &margin);
      RenderPass::coverBox(local, root.concatenatedMatrix(), margin, stageSpace);
    }
  }
  for (const auto& r : stageSpace) {
    if (r.isEmpty()) continue;
    Rect d = s.applyRect(r).inflated(2).roundedOut().intersected(screen);
    if (!d.isEmpty()) rects.push_back(d);
  }
  mergeRects(rects);
  if (rects.empty()) return {};

  cairo_t* cr = cairo_create(target);
  cairo_new_path(cr);
  for (const auto& r : rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
  paintBackground(cr, _stage);
  draw(cr, rects);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(target);
  return rects;
}

void StageRenderer::renderAll(cairo_surface_t* target) {
  if (!checkTarget(target)) return;
  _stage.takeDirtyObjects();
  _stage.takeDirtyRects();
  _stage.clearAllDirty();
  _needFull = false;
  cairo_t* cr = cairo_create(target);
  paintBackground(cr, _stage);
  draw(cr, {});
  cairo_destroy(cr);
  cairo_surface_mark_dirty(target);
}

bool writeStagePng(Stage& stage, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    trace("writeStagePng: bad size", width, "x", height);
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    trace("writeStagePng: cannot allocate", width, "x", height);
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  paintBackground(cr, stage);
  Matrix s = stageScale(stage, width, height);
  // A side picture: it records nothing, so the window's own redraws stay right.
  RenderPass pass(cr, s.a, s.d);
  pass.setQuality(stage.quality());
  pass.setFocus(stage.focus().get());
  pass.drawObject(stage, s, ColorTransform{}, true);
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    trace("writeStagePng: cannot write", path, "-", cairo_status_to_string(st));
    return false;
  }
  return true;
}

}  // namespace rt
