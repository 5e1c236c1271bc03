/*
 * Stores pixels premultiplied, converts straight colours on the way in and out, and tells the
 * display objects that show a buffer which part of it changed. The writing methods change the
 * pixels first and then call touch(), which bumps the version, widens the painted area and
 * invalidates each living watcher. Bitmap enters itself in its buffer's list of weak references,
 * so neither the list nor a change to the pixels keeps a display object alive.
 */
#include "runtime/display/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace rt {

namespace {
// Adding 127 before dividing rounds to nearest. Low alpha loses colour: channel 20 at alpha 10 is
// stored as 1, and unpremultiply() reads it back as (255 + 5) / 10 = 26.
uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}
uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  // The cap matters for pixels written directly with a channel above their alpha, which would
  // otherwise spill into the neighbouring channel.
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}
/// A straight colour as the renderer fills with it: each channel times alpha in 16 bits,
/// then cut to 8, so that a filled buffer holds what a filled surface always held.
uint32_t fillPixel(uint32_t argb) {
  // Just under 65536, so a full channel becomes 65535 and still fits 16 bits. The cut rounds down
  // where premultiply() rounds to nearest: channel 20 at alpha 10 gives 201 >> 8 = 0 here, but 1
  // there.
  constexpr double ONE = 65536.0 - 1e-5;
  double a = (argb >> 24) / 255.0;
  auto ch = [a](uint32_t c) { return static_cast<uint32_t>(static_cast<uint16_t>(c / 255.0 * a * ONE)) >> 8; };
  uint32_t alpha = static_cast<uint32_t>(static_cast<uint16_t>(a * ONE)) >> 8;
  return (alpha << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}
/// The whole pixels [lo, hi) whose centres lie in [from, from + size), within [0, limit).
std::pair<int, int> pixelSpan(double from, double size, int limit) {
  // Pixel i has its centre at i + 0.5. From 0.6 with size 2 this gives [1, 3), and a span starting
  // at 2.6 begins at 3, so touching spans share no pixel.
  double lo = std::ceil(from - 0.5), hi = std::ceil(from + size - 0.5);
  return {static_cast<int>(std::clamp(lo, 0.0, double(limit))), static_cast<int>(std::clamp(hi, 0.0, double(limit)))};
}
}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill)
    : _width(width), _height(height), _transparent(transparent) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    throw std::invalid_argument("BitmapData: bad size " + std::to_string(width) + "x" + std::to_string(height));
  if (!_transparent) fill |= 0xFF000000;
  const uint32_t p = fillPixel(fill);
  _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), p);
  // A fill that comes out as 0 leaves the painted area empty.
  if (p != 0) _painted = rect();
}

void BitmapData::touch(const Rect& changed) {
  // The version rises even when the changed area misses the buffer; only the painted area and the
  // watchers are then left alone.
  ++_version;
  std::erase_if(_shownBy, [](const std::weak_ptr<DisplayObject>& w) { return w.expired(); });
  const Rect r = changed.intersected(rect());
  if (r.isEmpty()) return;
  _painted = _painted.united(r);
  // A Bitmap shows its buffer at its origin, one unit per pixel: buffer pixels are its space.
  for (auto& w : _shownBy)
    if (auto o = w.lock()) o->invalidateArea(r);
}

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
  return unpremultiply(_pixels[static_cast<size_t>(y) * _width + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  if (!_transparent) argb |= 0xFF000000;
  _pixels[static_cast<size_t>(y) * _width + x] = premultiply(argb);
  touch({double(x), double(y), 1, 1});
}

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
  if (!_transparent) argb |= 0xFF000000;
  const uint32_t p = fillPixel(argb);
  auto [x0, x1] = pixelSpan(r.x, r.width, _width);
  auto [y0, y1] = pixelSpan(r.y, r.height, _height);
  for (int y = y0; y < y1; ++y) std::fill_n(_pixels.begin() + static_cast<ptrdiff_t>(y) * _width + x0, x1 - x0, p);
  const Rect filled{double(x0), double(y0), double(x1 - x0), double(y1 - y0)};
  // Cleared over all that was painted: nothing is left.
  const bool cleared = p == 0 && filled.intersected(_painted) == _painted;
  touch(filled);
  if (cleared) _painted = {};
}

void BitmapData::copyPixels(const BitmapData& src, const Rect& srcRect, const Point& dest) {
  // Copying from itself reads what was there before.
  std::vector<uint32_t> before;
  const uint32_t* from = src._pixels.data();
  // Without the copy, shifting pixels right or down within one buffer would read pixels this loop
  // has already overwritten.
  if (&src == this) {
    before = _pixels;
    from = before.data();
  }
  const int dx = static_cast<int>(std::lround(dest.x)), dy = static_cast<int>(std::lround(dest.y));
  const int sx = static_cast<int>(std::lround(srcRect.x)), sy = static_cast<int>(std::lround(srcRect.y));
  // The start is already whole, so the span rounds the width: 2.4 copies 2 columns and 2.6 copies
  // 3.
  auto [x0, x1] = pixelSpan(dx, srcRect.width, _width);
  auto [y0, y1] = pixelSpan(dy, srcRect.height, _height);
  for (int y = y0; y < y1; ++y) {
    const int fy = y - dy + sy;
    for (int x = x0; x < x1; ++x) {
      const int fx = x - dx + sx;
      bool inside = fx >= 0 && fy >= 0 && fx < src._width && fy < src._height;
      // Replaces the old pixel, alpha included; nothing is blended.
      _pixels[static_cast<size_t>(y) * _width + x] = inside ? from[static_cast<size_t>(fy) * src._width + fx] : 0;
    }
  }
  touch({double(x0), double(y0), double(x1 - x0), double(y1 - y0)});
}

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : _data(std::move(data)), _smoothing(smoothing) {
  setClassName("Bitmap");
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
  // Leaves the old buffer's list before _data is replaced, and drops dead entries on the way.
  // Setting the same buffer again keeps the entry.
  if (_data && _data != d)
    std::erase_if(_data->_shownBy, [this](const std::weak_ptr<DisplayObject>& w) {
      auto o = w.lock();
      return !o || o.get() == this;
    });
  _data = std::move(d);
  watchData();
  invalidate();
}

void Bitmap::watchData() {
  auto self = weak_from_this();
  if (!_data || self.expired()) return;
  // Two weak references where neither orders before the other share one owner. This finds an
  // existing entry without locking, and a second one would invalidate the same area twice per
  // change.
  for (const auto& w : _data->_shownBy)
    if (!w.owner_before(self) && !self.owner_before(w)) return;
  _data->_shownBy.push_back(std::move(self));
}

void Bitmap::setStage(Stage* s) {
  // A bitmap made with its data in the constructor starts watching when it is shown.
  if (s) watchData();
  DisplayObject::setStage(s);
}

Rect Bitmap::contentBounds(bool) const {
  return _data ? Rect{0, 0, double(_data->width()), double(_data->height())} : Rect{};
}

bool Bitmap::hitTestContent(double lx, double ly) const {
  if (!_data) return false;
  // Flooring sends -0.5 to column -1, outside the buffer, where truncation would hit column 0.
  // Outside pixels read as 0 and so miss.
  return (_data->getPixel32(toInt(std::floor(lx)), toInt(std::floor(ly))) >> 24) != 0;
}

}  // namespace rt
