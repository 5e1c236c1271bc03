#pragma once
// What the renderer remembers of one display object between frames.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/DisplayObject.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace rt {

struct Gradient;
class BitmapData;

struct RenderCache {
  RenderCache() = default;
  RenderCache(const RenderCache&) = delete;
  RenderCache& operator=(const RenderCache&) = delete;
  ~RenderCache();

  /// Stage-space bounds where the object (with its subtree) was last drawn.
  Rect lastStageBounds;
  // The same place as a transformed box: the subtree's local bounds, the matrix that took
  // them to the stage, and the filters' reach in stage pixels. A turned, long object is
  // covered far more tightly by slices of this box than by its bounding rectangle.
  Rect lastLocalBounds;
  Matrix lastStageMatrix;
  double lastMargin = 0;
  // A cached picture of the subtree (bitmap caching), valid for one version and transform.
  cairo_surface_t* bitmap = nullptr;
  uint64_t bitmapVersion = 0;
  Matrix bitmapMatrix;  // device transform the picture was drawn with, without translation
  double bitmapOriginX = 0, bitmapOriginY = 0;  // device position of the picture's top-left
  double bitmapTx = 0, bitmapTy = 0;  // device translation it was drawn at
  ColorTransform bitmapCt;            // colour transform the picture was drawn through

  // Bounds of the subtree in the object's own space (without its own transform), and how far
  // its filters reach beyond them in stage pixels; valid while the subtree version matches.
  Rect localBounds;
  double filterMargin = 0;
  uint64_t boundsVersion = 0;

  // Gradient patterns made for this object's graphics, per colour transform.
  struct GradientPattern {
    std::shared_ptr<const Gradient> gradient;  // held so the key stays unique
    ColorTransform ct;
    cairo_pattern_t* pattern;
  };
  std::vector<GradientPattern> gradients;
  uint64_t gradientsVersion = 0;  // graphics version the patterns belong to

  // A bitmap's pixels through a colour transform, remade when either changes.
  cairo_surface_t* tinted = nullptr;
  const BitmapData* tintedSource = nullptr;
  uint64_t tintedVersion = 0;
  ColorTransform tintedCt;

  // How the object stood when last drawn, so that a change of a container's children (a
  // timeline's frame) or strokes added to a drawing redraw only what differs, not the
  // whole subtree. Only the stage renderer's walk keeps it.
  struct ChildPlace {
    std::weak_ptr<const DisplayObject> child;
    Rect stageBounds, localBounds;
    Matrix stageMatrix;
    double margin = 0;
  };
  struct Snapshot {
    bool valid = false;
    uint64_t version = 0;
    Matrix stageMatrix;
    const DisplayObject* parent = nullptr;
    int index = -1;  // among the parent's children: a restack marks only the moved child
    bool visible = true, cacheAsBitmap = false;
    double alpha = 1;
    ColorTransform ct;
    BlendMode blend = BlendMode::Normal;
    const DisplayObject* mask = nullptr;
    std::optional<uint32_t> background;
    std::optional<Rect> scale9;
    size_t filterCount = 0;
    // The drawing: its version, how many paths it had, a hash of all of them but the last
    // (which may still be growing), and the bounds of the last and of all, in local space.
    uint64_t graphicsVersion = 0;
    size_t pathCount = 0;
    uint64_t prefixHash = 0;
    Rect lastPathBounds, ownBounds;
    std::vector<ChildPlace> children;
  };
  Snapshot snapshot;

  // A picture of a subtree that has stayed the same for a few frames, made by the stage
  // renderer on its own and shown instead of drawing the subtree while the subtree's
  // version, device matrix, colour transform and antialiasing stay the same.
  cairo_surface_t* autoPicture = nullptr;
  Rect autoArea;  // device pixels the picture covers
  std::vector<Rect> autoPieces;  // bands of it that hold anything, in device pixels
  Matrix autoMatrix;
  ColorTransform autoCt;
  int autoAntialias = -1;
  uint64_t autoMadeAt = 0, autoUsedAt = 0;  // frames of the renderers' shared count
  uint64_t stableVersion = 0, stableSince = 0;
  int autoMisses = 0;  // pictures dropped soon after being made; each doubles the wait
  double drawnMs = 0;  // time spent drawing the subtree since it last changed, without a picture
  // Whether the subtree may be drawn apart from what is below it (no blend modes but normal,
  // no masks), and how much it draws, for one subtree version.
  uint64_t safeVersion = 0;
  bool safe = false;
  size_t complexity = 0;
  /// Takes `s` (an image surface) as the automatic picture, freeing the one before.
  void setAutoPicture(cairo_surface_t* s);
  /// Frees the automatic picture.
  void dropAutoPicture();
  /// The most memory all automatic pictures together may hold, in bytes.
  static constexpr size_t AUTO_PICTURE_LIMIT = size_t{32} << 20;
  /// Bytes held by all automatic pictures.
  static size_t autoPictureBytes();
  /// Frees the automatic pictures least recently shown, not shown since `before`, until
  /// `bytes` more fit under `limit`. False when they cannot be made to fit.
  static bool makeRoomForAutoPicture(size_t bytes, size_t limit, uint64_t before);

  /// Drops the gradient patterns (the graphics changed).
  void clearGradients();
};

/// A hash of the first `count` paths of a drawing (commands and styles).
uint64_t hashPaths(const std::vector<ShapePath>& paths, size_t count);
/// Local bounds of one path as drawn (strokes with their joins and caps).
Rect drawnPathBounds(const ShapePath& p);

}  // namespace rt
