#include "runtime/render/RenderCache.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace rt {

namespace {

// Every render cache holding an automatic picture, to keep their memory within bounds.
std::unordered_set<RenderCache*>& holders() {
  static std::unordered_set<RenderCache*> h;
  return h;
}
size_t heldBytes = 0;

size_t pictureBytes(cairo_surface_t* s) {
  return static_cast<size_t>(cairo_image_surface_get_stride(s)) *
         static_cast<size_t>(cairo_image_surface_get_height(s));
}

}  // namespace

void RenderCache::dropAutoPicture() {
  if (!autoPicture) return;
  heldBytes -= pictureBytes(autoPicture);
  holders().erase(this);
  cairo_surface_destroy(autoPicture);
  autoPicture = nullptr;
}

size_t RenderCache::autoPictureBytes() { return heldBytes; }

bool RenderCache::makeRoomForAutoPicture(size_t bytes, size_t limit, uint64_t before) {
  if (bytes > limit) return false;
  if (heldBytes + bytes <= limit) return true;
  std::vector<RenderCache*> idle;
  for (RenderCache* rc : holders())
    if (rc->autoUsedAt < before) idle.push_back(rc);
  std::sort(idle.begin(), idle.end(),
            [](const RenderCache* a, const RenderCache* b) { return a->autoUsedAt < b->autoUsedAt; });
  for (RenderCache* rc : idle) {
    if (heldBytes + bytes <= limit) break;
    rc->dropAutoPicture();
  }
  return heldBytes + bytes <= limit;
}

void RenderCache::setAutoPicture(cairo_surface_t* s) {
  dropAutoPicture();
  autoPicture = s;
  heldBytes += pictureBytes(s);
  holders().insert(this);
}

RenderCache::~RenderCache() {
  dropAutoPicture();
  if (bitmap) cairo_surface_destroy(bitmap);
  if (tinted) cairo_surface_destroy(tinted);
  clearGradients();
}

namespace {

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void num(double v) { bytes(&v, sizeof v); }
  void u(uint64_t v) { bytes(&v, sizeof v); }
};

}  // namespace

uint64_t hashPaths(const std::vector<ShapePath>& paths, size_t count) {
  Fnv f;
  count = std::min(count, paths.size());
  for (size_t i = 0; i < count; ++i) {
    const ShapePath& p = paths[i];
    f.u(p.cmds.size());
    for (const auto& c : p.cmds) {
      f.u(static_cast<uint64_t>(c.op));
      for (double v : {c.x1, c.y1, c.x2, c.y2, c.x3, c.y3}) f.num(v);
    }
    if (p.fill) {
      f.u(1);
      f.u(p.fill->rgb);
      f.num(p.fill->alpha);
      f.u(reinterpret_cast<uintptr_t>(p.fill->gradient.get()));
      f.u(p.fill->evenOdd);
    }
    if (p.line) {
      f.u(2);
      f.num(p.line->thickness);
      f.u(p.line->rgb);
      f.num(p.line->alpha);
      f.u(static_cast<uint64_t>(p.line->cap) * 8 + static_cast<uint64_t>(p.line->join));
      f.num(p.line->miterLimit);
      f.u(reinterpret_cast<uintptr_t>(p.line->gradient.get()));
    }
  }
  return f.h;
}

Rect drawnPathBounds(const ShapePath& p) {
  if (!p.line) return p.fillBounds;
  double half = p.line->thickness / 2, extra = 0;
  if (p.line->join == LineJoin::Miter) extra = half * (std::max(p.line->miterLimit, 1.0) - 1);
  if (p.line->cap == LineCap::Square) extra = std::max(extra, half * 0.5);
  return p.strokeBounds.inflated(extra);
}

void RenderCache::clearGradients() {
  for (auto& g : gradients) cairo_pattern_destroy(g.pattern);
  gradients.clear();
}

}  // namespace rt
