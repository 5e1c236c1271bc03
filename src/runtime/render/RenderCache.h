#pragma once
// What the renderer remembers of display objects between frames: a side table it owns,
// keyed by object and split by concern. An entry goes when its object dies (the display's
// observer hook) or with the table. Filled in while drawing: mutable by design.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/CairoHandles.h"

namespace rt {

struct Gradient;
class BitmapData;
class PictureBudget;

/// Where the stage renderer last drew an object with its subtree, to clear it next time.
struct DrawnPlace {
  Rect stageBounds;
  // The same place as a transformed box: the subtree's local bounds, the matrix that took
  // them to the stage, and the filters' reach in stage pixels. A turned, long object is
  // covered far more tightly by slices of this box than by its bounding rectangle.
  Rect localBounds;
  Matrix stageMatrix;
  double margin = 0;
};

/// Bounds of the subtree in the object's own space (without its own transform), and how far
/// its filters reach beyond them in stage pixels; valid while the subtree version matches.
struct SubtreeBounds {
  Rect local;
  double filterMargin = 0;
  uint64_t version = 0;
};

/// How an object stood when last drawn, so that a change of a container's children (a
/// timeline's frame) or strokes added to a drawing redraw only what differs, not the whole
/// subtree. Only the stage renderer's walk keeps it.
struct DirtySnapshot {
  struct ChildPlace {
    std::weak_ptr<const DisplayObject> child;
    DrawnPlace place;
  };
  bool valid = false;
  uint64_t version = 0;
  Matrix stageMatrix;
  const DisplayObject* parent = nullptr;  // compared only, never followed
  int index = -1;                         // among the parent's children: a restack marks only the moved child
  bool visible = true, cacheAsBitmap = false;
  double alpha = 1;
  ColorTransform ct;
  BlendMode blend = BlendMode::Normal;
  const DisplayObject* mask = nullptr;  // compared only, never followed
  std::optional<uint32_t> background;
  std::optional<Rect> scale9;
  size_t filterCount = 0;
  // The drawing: its version, how many paths it had, a hash of all of them but the last
  // (which may still be growing), and the bounds of the last and of all, in local space.
  uint64_t graphicsVersion = 0;
  bool hasGraphics = false;  // the path fields below are of the object's graphics at graphicsVersion
  size_t pathCount = 0;
  uint64_t prefixHash = 0;
  Rect lastPathBounds, ownBounds;
  std::vector<ChildPlace> children;
};

/// The picture of a subtree that asked for bitmap caching, valid for one version and
/// linear transform (a move only shifts it).
struct BitmapCache {
  SurfacePtr picture;
  uint64_t version = 0;
  Matrix linear;                    // device transform drawn with, without translation
  double originX = 0, originY = 0;  // device position of the picture's top-left
  double tx = 0, ty = 0;            // device translation it was drawn at
  ColorTransform ct;                // colour transform it was drawn through
};

/// Paint made for the object's own content: gradient patterns per colour transform, and a
/// bitmap's pixels through a colour transform.
struct PaintCache {
  struct GradientPattern {
    std::shared_ptr<const Gradient> gradient;  // held so the key stays unique
    ColorTransform ct;
    PatternPtr pattern;
  };
  std::vector<GradientPattern> gradients;
  uint64_t gradientsVersion = 0;  // graphics version the patterns belong to
  SurfacePtr tinted;
  const BitmapData* tintedSource = nullptr;  // compared only, never followed
  uint64_t tintedVersion = 0;
  ColorTransform tintedCt;
};

/// One part of a picture: the pixels of the device rectangle `at`, of which the bands
/// `pieces` (device pixels, inside `at`) hold anything.
struct PicturePart {
  SurfacePtr surface;
  Rect at;
  std::vector<Rect> pieces;
};

/// A picture of a subtree that has stayed the same for a few frames, made by the stage
/// renderer on its own and shown instead of drawing the subtree while the subtree's version,
/// device matrix, colour transform and antialiasing stay the same. It is kept in parts, each
/// the bounds of a run of its filled bands (a long turned strand fills little of its
/// bounding box). Its memory is counted by the PictureBudget that holds it.
class AutoPicture {
 public:
  AutoPicture() = default;
  AutoPicture(const AutoPicture&) = delete;
  AutoPicture& operator=(const AutoPicture&) = delete;
  ~AutoPicture() { drop(); }
  /// Takes `parts` (of image surfaces; none for a picture of nothing) as the picture,
  /// counted by `budget`; frees the one before.
  void hold(std::vector<PicturePart> parts, PictureBudget& budget);
  /// Frees the picture.
  void drop();
  bool held() const { return _budget != nullptr; }
  const std::vector<PicturePart>& parts() const { return _parts; }
  /// Which picture this is, among all its budget has held (0 for none): the same number,
  /// the same picture.
  uint64_t heldAs() const { return held() ? _heldAs : 0; }
  size_t bytes() const { return _bytes; }
  /// Whether the subtree stands as it stood while this waited or was made: the same version,
  /// matrix (so its children's recorded places stay right), tint and antialiasing.
  bool standsAs(uint64_t version, const Matrix& m, const ColorTransform& c, int aa) const {
    return stableVersion == version && matrix == m && ct == c && antialias == aa;
  }
  /// Starts the wait for a picture again at `frame`, for the subtree standing so.
  void waitFrom(uint64_t frame, uint64_t version, const Matrix& m, const ColorTransform& c, int aa) {
    stableVersion = version;
    matrix = m;
    ct = c;
    antialias = aa;
    stableSince = frame;
    drawnCost = 0;
  }

  Matrix matrix;
  ColorTransform ct;
  int antialias = -1;
  uint64_t madeAt = 0, usedAt = 0;  // frames of the budget's count
  uint64_t stableVersion = 0, stableSince = 0;
  int misses = 0;        // pictures dropped soon after being made; each doubles the wait
  double drawnCost = 0;  // estimated ms spent drawing the subtree since it last changed
  // Whether the subtree may be drawn apart from what is below it (no blend modes but normal,
  // no masks), and how much it draws, for one subtree version.
  uint64_t safeVersion = 0;
  bool safe = false;
  size_t complexity = 0;

 private:
  friend class PictureBudget;
  std::vector<PicturePart> _parts;
  size_t _bytes = 0;
  PictureBudget* _budget = nullptr;
  uint64_t _heldAs = 0;  // the budget's count of pictures held when this one was
};

/// The memory all automatic pictures of the renderers that share it may hold, and the frame
/// count they are shared out by (least recently shown go first). Outlives nothing it counts:
/// pictures still held when it goes are freed. Unless made with a fixed limit, the limit
/// follows the largest device of the renderers drawing with it: a screen of more pixels needs
/// pictures of more pixels for the same things.
class PictureBudget {
 public:
  /// The most memory all automatic pictures together may hold for devices of up to
  /// AUTO_PICTURE_PIXELS; a larger device gets more in proportion to its pixels.
  static constexpr size_t AUTO_PICTURE_LIMIT = size_t{40} << 20;
  static constexpr double AUTO_PICTURE_PIXELS = 1920.0 * 1080.0;
  /// The limit for a device of `pixels` pixels.
  static size_t limitFor(double pixels);
  PictureBudget() = default;
  /// A budget of a fixed limit, whatever the devices.
  explicit PictureBudget(size_t limit) : _limit(limit), _fixed(true) {}
  PictureBudget(const PictureBudget&) = delete;
  PictureBudget& operator=(const PictureBudget&) = delete;
  ~PictureBudget();
  size_t limit() const { return _limit; }
  /// Bytes held by all pictures counted here.
  size_t bytes() const { return _bytes; }
  /// Counts one more frame drawn by any renderer sharing this budget; returns it (from 1).
  uint64_t nextFrame() { return ++_frames; }
  /// Frees the pictures least recently shown, not shown since frame `before`, until `bytes`
  /// more fit. False when they cannot be made to fit.
  bool makeRoom(size_t bytes, uint64_t before);
  /// The device `renderer` draws for is `width` × `height` pixels (until forgotten). Pictures
  /// over a limit that falls go at once, least recently shown first.
  void setDevice(const void* renderer, int width, int height);
  void forgetDevice(const void* renderer);

 private:
  friend class AutoPicture;
  void followDevices();
  size_t _limit = AUTO_PICTURE_LIMIT;
  bool _fixed = false;
  size_t _bytes = 0;
  uint64_t _frames = 0;
  uint64_t _held = 0;  // pictures ever held: among those last shown in one frame, the oldest go first
  std::unordered_set<AutoPicture*> _holders;
  std::unordered_map<const void*, double> _devices;  // pixels of each renderer's device
};

/// How long an object has stayed the same, and whether its subtree draws the same wherever
/// the rest of the tree stands (nothing in it is masked), for the stage renderer's picture
/// of the static art.
struct StaticWatch {
  uint64_t version = 0, since = 0;  // subtree version last seen, and the frame it was first seen
  uint64_t unmaskedVersion = 0;
  bool unmasked = false;
};

/// Everything the renderer keeps for one object.
struct ObjectCache {
  StaticWatch watch;
  DrawnPlace drawn;
  SubtreeBounds bounds;
  DirtySnapshot snapshot;
  BitmapCache bitmap;
  PaintCache paint;
  AutoPicture autoPicture;
};

/// The side table: one entry per object drawn, made on first use, dropped when the object
/// dies or with the table. Objects leaving a stage have the stage redraw where they were.
class RenderCaches final : private DisplayObserver {
 public:
  RenderCaches() = default;
  RenderCaches(const RenderCaches&) = delete;
  RenderCaches& operator=(const RenderCaches&) = delete;
  ~RenderCaches();

  /// The entry of `o`, made empty when there is none.
  ObjectCache& of(const DisplayObject& o);
  /// The entry of `o`, or null.
  const ObjectCache* find(const DisplayObject& o) const;
  size_t size() const { return _entries.size(); }

  /// Subtree bounds in o's own space (kept per subtree version), and the reach of the
  /// filters in it in stage pixels.
  const Rect& localBounds(const DisplayObject& o, double* filterMargin = nullptr);
  /// The same without changing the table (those kept, else worked out and not kept): safe
  /// from several threads at once while nothing else changes the table.
  Rect keptBounds(const DisplayObject& o, double* filterMargin = nullptr) const;

 private:
  void objectLeftStage(const DisplayObject& o, Stage& stage) override;
  void objectDestroyed(const DisplayObject& o) override;
  std::unordered_map<const DisplayObject*, ObjectCache> _entries;
  // The walk asks for the same object several times in a row.
  const DisplayObject* _lastKey = nullptr;
  ObjectCache* _lastEntry = nullptr;
};

/// A hash of the first `count` paths of a drawing (commands and styles).
uint64_t hashPaths(const std::vector<ShapePath>& paths, size_t count);
/// Local bounds of one path as drawn (strokes with their joins and caps).
Rect drawnPathBounds(const ShapePath& p);
/// Extra reach of strokes beyond half their thickness (miter joins, square caps).
double strokeOverhang(const Graphics& g);
/// How far o's own filters reach beyond its bounds, in stage pixels.
double ownFilterMargin(const DisplayObject& o);

}  // namespace rt
