#pragma once
// The display's geometry is the runtime's: plain values that every layer, text included, uses.
#include "runtime/geom/Geom.h"
