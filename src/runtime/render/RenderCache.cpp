/*
 * Keeps what drawing learns about display objects and limits the memory of kept pictures. Each
 * object has an entry whose bounds stay valid while its subtree's version is unchanged; observer
 * calls remove the entry when the object dies. Pictures register with a budget: makeRoom() checks
 * the limit and drops the longest unused, while hold() only counts. The remaining functions
 * measure how far strokes and filters reach, and hash paths.
 */
#include "runtime/render/RenderCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {

size_t pictureBytes(cairo_surface_t* s) {
  return static_cast<size_t>(cairo_image_surface_get_stride(s)) *
         static_cast<size_t>(cairo_image_surface_get_height(s));
}

}  // namespace

// The old picture must go first: drop() subtracts the old _bytes from the budget that counted
// them, before both fields are overwritten.
void AutoPicture::hold(std::vector<PicturePart> parts, PictureBudget& budget) {
  drop();
  _bytes = 0;
  for (const auto& part : parts) _bytes += pictureBytes(part.surface.get());
  _parts = std::move(parts);
  _budget = &budget;
  _heldAs = ++budget._held;
  budget._bytes += _bytes;
  budget._holders.insert(this);
}

// Subtracts exactly what hold() added. Clearing _budget makes a second call change no totals.
void AutoPicture::drop() {
  if (_budget) {
    _budget->_bytes -= _bytes;
    _budget->_holders.erase(this);
  }
  _parts.clear();
  _bytes = 0;
  _budget = nullptr;
}

PictureBudget::~PictureBudget() {
  // The set is emptied and each _budget cleared first, so that drop() does not erase from the set
  // being walked or touch the dying budget.
  for (AutoPicture* p : std::exchange(_holders, {})) {
    p->_budget = nullptr;
    p->drop();
  }
}

// Only pictures last used before `before` may go. With a limit of 100 and 90 held, a request for
// 30 drops the oldest until at most 70 remain; the result is false if the idle ones do not
// suffice.
bool PictureBudget::makeRoom(size_t bytes, uint64_t before) {
  // A picture larger than the whole limit can never fit, so nothing is dropped for it.
  if (bytes > _limit) return false;
  if (_bytes + bytes <= _limit) return true;
  // Collected in a list of its own, because drop() erases from _holders.
  std::vector<AutoPicture*> idle;
  for (AutoPicture* p : _holders)
    if (p->usedAt < before) idle.push_back(p);
  // Never by address (the set's order): the same frames must drop the same pictures in every run.
  std::sort(idle.begin(), idle.end(), [](const AutoPicture* a, const AutoPicture* b) {
    // Equal usedAt is settled by _heldAs, a count that rises with each hold().
    return a->usedAt != b->usedAt ? a->usedAt < b->usedAt : a->_heldAs < b->_heldAs;
  });
  for (AutoPicture* p : idle) {
    if (_bytes + bytes <= _limit) break;
    p->drop();
  }
  return _bytes + bytes <= _limit;
}

// The limit grows in proportion to the pixels but never falls below AUTO_PICTURE_LIMIT: twice
// AUTO_PICTURE_PIXELS doubles it.
size_t PictureBudget::limitFor(double pixels) {
  return std::max(AUTO_PICTURE_LIMIT,
                  static_cast<size_t>(static_cast<double>(AUTO_PICTURE_LIMIT) * pixels / AUTO_PICTURE_PIXELS));
}

void PictureBudget::setDevice(const void* renderer, int width, int height) {
  _devices[renderer] = std::max(0.0, double(width)) * std::max(0.0, double(height));
  followDevices();
}

void PictureBudget::forgetDevice(const void* renderer) {
  _devices.erase(renderer);
  followDevices();
}

void PictureBudget::followDevices() {
  if (_fixed) return;
  double largest = 0;
  for (const auto& [renderer, pixels] : _devices) largest = std::max(largest, pixels);
  _limit = limitFor(largest);
  // Asking for zero bytes just trims to the new limit; the bound makes pictures whose usedAt
  // equals _frames droppable too.
  makeRoom(0, _frames + 1);
}

RenderCaches::~RenderCaches() {
  for (auto& [o, entry] : _entries) o->removeObserver(this);
}

// Tries the object's slot, then the entry used last, then the table. Only a new entry registers
// the observer, so an object is observed once.
ObjectCache& RenderCaches::of(const DisplayObject& o) {
  if (void* slot = o.observerSlot(this)) return *static_cast<ObjectCache*>(slot);
  if (_lastKey == &o) return *_lastEntry;
  auto [it, made] = _entries.try_emplace(&o);
  if (made) o.addObserver(this);
  // Entries never move (the table's nodes stay put), so the object may keep the address.
  o.takeObserverSlot(this, &it->second);
  _lastKey = &o;
  _lastEntry = &it->second;
  return it->second;
}

// Looks in the same places as of(), but makes no entry and returns null instead.
const ObjectCache* RenderCaches::find(const DisplayObject& o) const {
  if (void* slot = o.observerSlot(this)) return static_cast<const ObjectCache*>(slot);
  if (_lastKey == &o) return _lastEntry;
  auto it = _entries.find(&o);
  return it == _entries.end() ? nullptr : &it->second;
}

void RenderCaches::objectLeftStage(const DisplayObject& o, Stage& stage) {
  if (const ObjectCache* c = find(o)) stage.addDirtyRect(c->drawn.stageBounds);
}

void RenderCaches::objectDestroyed(const DisplayObject& o) {
  // The remembered entry is about to be freed, and a later object could get the same address.
  if (_lastKey == &o) _lastKey = nullptr, _lastEntry = nullptr;
  _entries.erase(&o);
}

namespace {

// Buffer pixels around a bitmap's painted ones that a smoothed (scaled) drawing of it blends
// them into.
constexpr double BITMAP_BLEND = 2;

/// What `o` itself may draw, in its own space: a bitmap draws nothing where its buffer is
/// transparent, and its buffer knows where it may not be.
Rect drawnContent(const DisplayObject& o) {
  if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
    const auto& data = b->bitmapData();
    if (!data || data->painted().isEmpty()) return {};
    return data->painted().inflated(BITMAP_BLEND).intersected(data->rect());
  }
  return o.contentBounds(true);
}

/// Bounds of o's subtree in its own space and the reach of the filters in it, the children's
/// taken from `childBounds(child, &margin)`.
template <class ChildBounds>
void subtreeBounds(const DisplayObject& o, ChildBounds&& childBounds, Rect& local, double& filterMargin) {
  BoundsBuilder bb;
  Rect own = drawnContent(o);
  // Only content without any extent is skipped; a flat horizontal line has a width and counts.
  if (own.width > 0 || own.height > 0) {
    if (const Graphics* g = o.graphicsIfAny()) own = own.inflated(strokeOverhang(*g));
    bb.add(own.x, own.y);
    bb.add(own.right(), own.bottom());
  }
  double childMargin = 0;
  if (o.isContainer()) {
    for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
      if (!c->visible() || c->isMask()) continue;
      double cm = 0;
      const Rect cb = childBounds(*c, &cm);
      if (cb.width <= 0 && cb.height <= 0) continue;
      // The tiny minimum keeps a flat child from having an empty side when it is transformed.
      Rect r = c->matrix().applyRect({cb.x, cb.y, std::max(cb.width, 1e-9), std::max(cb.height, 1e-9)});
      bb.add(r.x, r.y);
      bb.add(r.right(), r.bottom());
      childMargin = std::max(childMargin, cm);
    }
  }
  local = bb.rect();
  // Siblings are filtered separately, so the largest margin counts; the object's own filters work
  // on that result and add to it. Margins of 10 and 6 below an own 5 give 15.
  filterMargin = childMargin + ownFilterMargin(o);
}

}  // namespace

const Rect& RenderCaches::localBounds(const DisplayObject& o, double* filterMargin) {
  SubtreeBounds& b = of(o).bounds;
  // Recomputing asks each child through localBounds() again, so unchanged branches answer from
  // their entries. The reference b stays valid meanwhile, as new entries do not move old ones.
  if (b.version != o.subtreeVersion()) {
    subtreeBounds(
        o, [this](const DisplayObject& c, double* m) -> const Rect& { return localBounds(c, m); }, b.local,
        b.filterMargin);
    b.version = o.subtreeVersion();
  }
  if (filterMargin) *filterMargin = b.filterMargin;
  return b.local;
}

// The const counterpart of localBounds(): uses entries that are still current and recomputes the
// others without storing them.
Rect RenderCaches::keptBounds(const DisplayObject& o, double* filterMargin) const {
  const ObjectCache* c = find(o);
  if (c && c->bounds.version == o.subtreeVersion()) {
    if (filterMargin) *filterMargin = c->bounds.filterMargin;
    return c->bounds.local;
  }
  Rect local;
  double margin = 0;
  subtreeBounds(
      o, [this](const DisplayObject& child, double* m) { return keptBounds(child, m); }, local, margin);
  if (filterMargin) *filterMargin = margin;
  return local;
}

double strokeOverhang(const Graphics& g) {
  double extra = 0;
  for (const auto& p : g.paths()) {
    if (!p.line) continue;
    double half = p.line->thickness / 2;
    // A miter's tip may reach miterLimit times half the thickness; one half is subtracted, leaving
    // the part beyond the stroke's side. Thickness 4 and limit 3 give 2 * (3 - 1) = 4.
    if (p.line->join == LineJoin::Miter) extra = std::max(extra, half * (std::max(p.line->miterLimit, 1.0) - 1));
    if (p.line->cap == LineCap::Square) extra = std::max(extra, half * 0.5);
  }
  return extra;
}

double ownFilterMargin(const DisplayObject& o) {
  double m = 0;
  for (const auto& f : o.filters()) {
    double q = std::clamp(f.quality, 1, 3);
    // Filters run one after another, so their reaches add up. A blur of 4 at quality 3 with no
    // distance gives 4 * 1 * 1.5 + 2 = 8.
    m += std::max(std::abs(f.blurX), std::abs(f.blurY)) * std::sqrt(q / 3.0) * 1.5 + std::abs(f.distance) + 2;
  }
  return m;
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

// Hashes the first `count` paths, or all when there are fewer. Fields go in one by one, so padding
// bytes never count.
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
      // The tags 1 and 2 keep a fill's values from passing for a line's.
      f.u(1);
      f.u(p.fill->rgb);
      f.num(p.fill->alpha);
      // A gradient counts by address, not content, so the hash means nothing outside this run.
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

// Allows for miters and square caps as strokeOverhang() does, but for one path: thickness 10 with
// a square cap and no miter adds 2.5.
Rect drawnPathBounds(const ShapePath& p) {
  if (!p.line) return p.fillBounds;
  double half = p.line->thickness / 2, extra = 0;
  if (p.line->join == LineJoin::Miter) extra = half * (std::max(p.line->miterLimit, 1.0) - 1);
  if (p.line->cap == LineCap::Square) extra = std::max(extra, half * 0.5);
  return p.strokeBounds.inflated(extra);
}

}  // namespace rt
