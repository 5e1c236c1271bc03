#include "runtime/display/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

namespace {
uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}
uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}
}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill)
    : _width(width), _height(height), _transparent(transparent) {
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE)
    throw std::invalid_argument("BitmapData: bad size " + std::to_string(width) + "x" + std::to_string(height));
  _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("BitmapData: cannot allocate " + std::to_string(width) + "x" + std::to_string(height));
  fillRect(rect(), fill);
}

BitmapData::~BitmapData() { cairo_surface_destroy(_surface); }

void BitmapData::touch() {
  ++_version;
  std::erase_if(_shownBy, [](const std::weak_ptr<DisplayObject>& w) { return w.expired(); });
  for (auto& w : _shownBy)
    if (auto o = w.lock()) o->invalidate();
}

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
  cairo_surface_flush(_surface);
  const unsigned char* data = cairo_image_surface_get_data(_surface);
  int stride = cairo_image_surface_get_stride(_surface);
  uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  return unpremultiply(p);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  if (!_transparent) argb |= 0xFF000000;
  cairo_surface_flush(_surface);
  unsigned char* data = cairo_image_surface_get_data(_surface);
  int stride = cairo_image_surface_get_stride(_surface);
  *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = premultiply(argb);
  cairo_surface_mark_dirty(_surface);
  touch();
}

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
  if (!_transparent) argb |= 0xFF000000;
  cairo_t* cr = cairo_create(_surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        (argb >> 24) / 255.0);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  cairo_destroy(cr);
  touch();
}

void BitmapData::copyPixels(const BitmapData& src, const Rect& srcRect, const Point& dest) {
  cairo_t* cr = cairo_create(_surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, src._surface, dest.x - srcRect.x, dest.y - srcRect.y);
  cairo_rectangle(cr, dest.x, dest.y, srcRect.width, srcRect.height);
  cairo_fill(cr);
  cairo_destroy(cr);
  touch();
}

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : _data(std::move(data)), _smoothing(smoothing) {
  setClassName("Bitmap");
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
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
  return (_data->getPixel32(toInt(std::floor(lx)), toInt(std::floor(ly))) >> 24) != 0;
}

}  // namespace rt
