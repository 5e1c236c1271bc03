#pragma once
// Drawing a text field: its background, border, selection, text and caret. Internal to the
// renderer.
#include "runtime/display/TextField.h"

typedef struct _cairo cairo_t;

namespace rt {

/// Draws `field` at cr's user-space origin, its colours through `ct`; `focused` shows the
/// caret and the selection.
void drawTextField(cairo_t* cr, const TextField& field, const ColorTransform& ct, bool focused);

}  // namespace rt
