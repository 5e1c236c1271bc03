/*
 * Tints a clip from a six-digit colour text and tests whether a stage point hits something drawn
 * in a clip. The colour is parsed completely before the clip is touched, so a bad digit leaves the
 * old tint whole.
 */
#include "kit/utils/ImageUtils.h"

#include <cmath>
#include <optional>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Trace.h"
#include "runtime/render/BitmapDraw.h"

namespace {
std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}
}  // namespace

void ImageUtils::addColorTransform(const std::shared_ptr<rt::DisplayObject>& clip, const std::string& colour,
                                   double alphaOffset) {
  if (!clip) {
    rt::trace("ImageUtils: no clip to tint with", colour);
    return;
  }
  int channel[3] = {0, 0, 0};
  bool ok = colour.size() == 6;
  for (size_t i = 0; ok && i < 3; ++i) {
    auto hi = hexDigit(colour[2 * i]), lo = hexDigit(colour[2 * i + 1]);
    ok = hi && lo;
    // "754c1a" gives 7 * 16 + 5 = 117 for red, then 76 and 26.
    if (ok) channel[i] = *hi * 16 + *lo;
  }
  if (!ok) {
    rt::trace("ImageUtils: bad colour", "\"" + colour + "\"", "- tint left unchanged");
    return;
  }
  rt::ColorTransform ct;
  ct.redOffset = channel[0];
  ct.greenOffset = channel[1];
  ct.blueOffset = channel[2];
  ct.alphaOffset = alphaOffset;
  clip->setColorTransform(ct);
}

bool ImageUtils::hitTestPointBMP(const std::shared_ptr<rt::DisplayObject>& clip, const rt::Point& point) {
  if (!clip) return false;
  int w = rt::toInt(clip->width()), h = rt::toInt(clip->height());
  if (w <= 0 || h <= 0) return false;
  // The bitmap starts as all zeros, so a non-zero pixel must have been drawn by the clip.
  rt::BitmapData bmp(w, h, true, 0);
  rt::drawIntoBitmap(bmp, *clip);
  rt::Point local = clip->globalToLocal(point);
  // Rounding down turns -0.5 into -1, which lies outside the bitmap, instead of column or row 0.
  return bmp.getPixel(rt::toInt(std::floor(local.x)), rt::toInt(std::floor(local.y))) != 0;
}
