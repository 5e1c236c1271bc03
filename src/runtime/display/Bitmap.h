#pragma once
// Pixel buffers (BitmapData) and the display object that shows one (Bitmap).
#include <memory>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

/// A width × height buffer of 32-bit pixels (premultiplied ARGB in memory). Colours read
/// and written through this interface are straight (not premultiplied) 0xAARRGGBB. Drawing
/// display objects into it is the renderer's (drawIntoBitmap in render/BitmapDraw.h).
class BitmapData {
 public:
  /// The largest width or height of any picture the runtime makes, in pixels.
  static constexpr int MAX_SIDE = 16384;

  /// A buffer filled with `fill`; an opaque buffer (transparent false) ignores fill's alpha.
  BitmapData(int width, int height, bool transparent = true, uint32_t fill = 0xFFFFFFFF);
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;
  static std::shared_ptr<BitmapData> create(int w, int h, bool transparent = true, uint32_t fill = 0xFFFFFFFF) {
    return std::make_shared<BitmapData>(w, h, transparent, fill);
  }

  int width() const { return _width; }
  int height() const { return _height; }
  bool transparent() const { return _transparent; }
  Rect rect() const { return {0, 0, double(_width), double(_height)}; }

  uint32_t getPixel32(int x, int y) const;  // 0 outside the buffer
  uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
  void setPixel32(int x, int y, uint32_t argb);
  /// Sets the pixels whose centres lie in `r` to `argb`.
  void fillRect(const Rect& r, uint32_t argb);
  /// Copies the pixels of `srcRect` in `src` (whole pixels) to `dest` in this buffer; what
  /// lies outside `src` copies as transparent.
  void copyPixels(const BitmapData& src, const Rect& srcRect, const Point& dest);

  /// The pixels: premultiplied ARGB32 in native byte order, `stride()` bytes a row, the
  /// layout of Cairo's image surfaces, so the renderer draws from and into them in place.
  /// Whoever writes them calls touch().
  uint32_t* pixels() { return _pixels.data(); }
  const uint32_t* pixels() const { return _pixels.data(); }
  int stride() const { return _width * 4; }
  /// Bumped on every change so that displays of it know to redraw.
  uint64_t version() const { return _version; }
  /// The buffer pixels that may hold anything but transparency: none in a transparent buffer
  /// made clear and not written since, else at least every pixel written (touched) since.
  /// What lies outside draws nothing, so the renderer need not draw it (a stage-sized
  /// effect layer that holds nothing yet).
  const Rect& painted() const { return _painted; }
  /// Tells the displays of it that any of its pixels may have changed.
  void touch() { touch(rect()); }
  /// Tells them that only the pixels in `changed` (buffer pixels) may have changed: they
  /// redraw that part of the screen alone.
  void touch(const Rect& changed);

 private:
  int _width, _height;
  bool _transparent;
  std::vector<uint32_t> _pixels;
  uint64_t _version = 1;
  Rect _painted;
  friend class Bitmap;
  std::vector<std::weak_ptr<DisplayObject>> _shownBy;
};

/// Shows a BitmapData at the local origin, one unit per pixel.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true);
  static std::shared_ptr<Bitmap> create(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true) {
    auto b = std::make_shared<Bitmap>(nullptr, smoothing);
    b->setBitmapData(std::move(data));
    return b;
  }
  const std::shared_ptr<BitmapData>& bitmapData() const { return _data; }
  void setBitmapData(std::shared_ptr<BitmapData> d);
  bool smoothing() const { return _smoothing; }
  void setSmoothing(bool s) {
    _smoothing = s;
    invalidate();
  }
  Rect contentBounds(bool withStrokes) const override;
  /// A pixel counts when its alpha is not zero.
  bool hitTestContent(double lx, double ly) const override;

 protected:
  void setStage(Stage* s) override;

 private:
  /// Asks the data to report its changes here (once); the constructor cannot, having no owner yet.
  void watchData();
  std::shared_ptr<BitmapData> _data;
  bool _smoothing;
};

}  // namespace rt
