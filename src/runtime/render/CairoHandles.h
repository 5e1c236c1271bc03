#pragma once
// Owning handles of Cairo objects: each is freed by its handle, never by hand. The library's
// types are only declared here, so a header that holds a handle needs no Cairo header.
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace rt {

class BitmapData;

struct CairoDeleter {
  void operator()(cairo_t* cr) const;
  void operator()(cairo_surface_t* s) const;
  void operator()(cairo_pattern_t* p) const;
};

using ContextPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoDeleter>;

/// An ARGB32 image surface of w × h, or null when Cairo cannot make it.
SurfacePtr newImageSurface(int w, int h);
/// A context drawing onto `s` (the surface stays owned by its caller).
ContextPtr newContext(cairo_surface_t* s);
/// An image surface over the pixels of `data`, without a copy: drawing into it changes
/// them (the caller then calls data.touch()). It must go before `data` does.
SurfacePtr wrapPixels(BitmapData& data);

}  // namespace rt
