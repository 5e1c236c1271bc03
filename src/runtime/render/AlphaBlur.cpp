/*
 * Blurs a byte plane in place by sliding a box along the rows and then the columns in each pass.
 * Moving the box by one sample costs one addition and one subtraction, whatever the radius.
 */
#include "runtime/render/AlphaBlur.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {

// One box pass along a line of `n` samples `step` bytes apart; `tmp` holds n bytes.
void boxLine(uint8_t* line, int n, int step, int r, uint8_t outside, uint8_t* tmp) {
  const int window = 2 * r + 1;
  // The line is overwritten as the box moves, while the sum still needs the old samples behind it.
  for (int i = 0; i < n; ++i) tmp[i] = line[i * step];
  auto at = [&](int i) -> int { return (i < 0 || i >= n) ? outside : tmp[i]; };
  int sum = 0;
  for (int i = -r; i <= r; ++i) sum += at(i);
  for (int i = 0; i < n; ++i) {
    // Adding half the window rounds to the nearest: for r = 1 a sum of 5 gives (5 + 1) / 3 = 2.
    line[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
    sum += at(i + r + 1) - at(i - r);
  }
}

}  // namespace

void boxBlurAlpha(uint8_t* data, int w, int h, int stride, int rx, int ry, int passes, uint8_t outside) {
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> tmp(static_cast<size_t>(std::max(w, h)));
  for (int p = 0; p < passes; ++p) {
    if (rx > 0)
      for (int y = 0; y < h; ++y) boxLine(data + static_cast<size_t>(y) * stride, w, 1, rx, outside, tmp.data());
    if (ry > 0)
      for (int x = 0; x < w; ++x) boxLine(data + x, h, stride, ry, outside, tmp.data());
  }
}

}  // namespace rt
