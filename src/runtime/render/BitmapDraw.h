#pragma once
// Drawing a display object into a pixel buffer, as the runtimes the game was written for
// do it: the source's own matrix, alpha, colour transform, filters, mask and blend mode are
// left out; its children keep theirs.
#include <optional>

#include "runtime/display/Bitmap.h"

namespace rt {

/// Draws `source` (with its subtree, without its own position) into `target` through
/// `matrix`, tinted by `ct`, in `mode` (Erase clears by the source's alpha). Optional clip in
/// buffer pixels; `smoothing` false draws bitmaps inside unfiltered.
void drawIntoBitmap(BitmapData& target, const DisplayObject& source, const Matrix& matrix = {},
                    const ColorTransform& ct = {}, BlendMode mode = BlendMode::Normal,
                    const std::optional<Rect>& clip = std::nullopt, bool smoothing = true);

}  // namespace rt
