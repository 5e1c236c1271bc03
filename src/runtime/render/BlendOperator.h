#pragma once
// How each blend mode lays a picture over what is below, in Cairo's terms. Internal to the
// renderer; the one place the mapping is written.
#include <cairo.h>

#include "runtime/display/DisplayObject.h"

namespace rt {

inline cairo_operator_t operatorFor(BlendMode m) {
  switch (m) {
    case BlendMode::Erase:
      return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::Multiply:
      return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen:
      return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Add:
      return CAIRO_OPERATOR_ADD;
    case BlendMode::Normal:
    case BlendMode::Layer:
      break;
  }
  return CAIRO_OPERATOR_OVER;
}

}  // namespace rt
