#pragma once
// Draws the display tree with Cairo at the device's real resolution: colour transforms
// composed down the tree, gradients, bitmaps, masks, drop shadows, bitmap caching,
// nine-slice grids, the erase blend mode, and redraws limited to what changed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/RenderPass.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class RenderThreads;

/// Draws `o` with its subtree: `toDevice` maps o's parent space to the device, `ct` is the
/// colour transform of o's ancestors. o's own transform, alpha and colour transform apply.
void renderObject(cairo_t* cr, const DisplayObject& o, const Matrix& toDevice, const ColorTransform& ct);

class StageRenderer {
 public:
  /// A renderer of `stage` whose automatic pictures count against the budget of the stage's
  /// runtime, which every renderer of that runtime shares.
  explicit StageRenderer(Stage& stage);
  /// A renderer of `stage` whose automatic pictures count against `pictures`, which must
  /// outlive it.
  StageRenderer(Stage& stage, PictureBudget& pictures);
  ~StageRenderer();
  /// Device size in pixels; the stage's logical size is stretched to fill it exactly.
  void setDeviceSize(int width, int height);
  int deviceWidth() const { return _w; }
  int deviceHeight() const { return _h; }
  /// Stage-to-device transform.
  Matrix stageToDevice() const;
  /// Redraws what changed since the last call into `target`, an ARGB32 image surface of the
  /// device size. Returns the device rectangles redrawn; empty when nothing changed.
  std::vector<Rect> render(cairo_surface_t* target);
  /// Draws everything, whatever changed. Only one renderer per stage should call render or
  /// renderAll: they record where each object was drawn, to know what to clear next time.
  void renderAll(cairo_surface_t* target);
  /// Whether subtrees that stay the same are kept as pictures and shown from them (on by
  /// default; off draws every object every time, for comparisons).
  void setAutoPictures(bool on) { _autoPictures = on; }
  /// How many threads (the caller's among them) draw the bands of a large redraw at once;
  /// the pixels are the same whatever the number. 1 draws on the caller's thread alone. The
  /// default is defaultRenderThreads().
  void setThreads(int threads);
  int threads() const { return _threads; }
  /// Whether the static art at the bottom of the screen (a run of its lowest objects that
  /// have stayed the same for a while) is kept as one opaque picture of the whole target,
  /// copied under each redraw instead of drawn (on with the automatic pictures).
  void setStaticArt(bool on) { _staticArt = on; }
  /// How many objects the picture of the static art held under the last frame drawn (with
  /// their subtrees; 0 when the frame did not copy it).
  size_t lastStaticObjects() const { return _staticShown; }
  /// Objects skipped by the last render because they missed the redrawn area (for tests).
  size_t lastSkipped() const { return _skipped; }
  /// What this renderer keeps of the objects it drew, and the budget of its pictures.
  const RenderCaches& caches() const { return _caches; }
  const PictureBudget& pictureBudget() const { return *_pictures; }

 private:
  // One container's part of the static art: its first children as they were, drawn through
  // the container's device matrix and colour transform.
  struct StaticLevel {
    std::weak_ptr<const DisplayObject> container;
    std::vector<std::weak_ptr<const DisplayObject>> kids;
    std::vector<uint64_t> versions;
    Matrix m;
    ColorTransform ct;
  };
  struct StaticArt {
    SurfacePtr picture;
    std::vector<StaticLevel> levels;  // from the stage down, each the next one's parent
    int w = 0, h = 0;
    uint32_t background = 0;
    StageQuality quality = StageQuality::High;
    uint64_t madeAt = 0;
  };
  // Lays what is under the walk on a band's context (the background, or the static art).
  using Under = std::function<void(cairo_t*)>;
  using Walk = std::function<void(RenderPass&)>;
  bool checkTarget(cairo_surface_t* target);
  void draw(cairo_surface_t* target, const std::vector<Rect>& rects);
  void paint(cairo_surface_t* target, const std::vector<Rect>& rects, uint64_t frame, double makeMs, const Under& under,
             const Walk& walk);
  void drawBands(cairo_surface_t* target, const std::vector<Rect>& rects, const std::vector<Rect>& clip, uint64_t frame,
                 double makeMs, const Under& under, const Walk& walk);
  /// A frame that redraws nothing: it makes pictures ahead of need.
  void idleFrame(cairo_surface_t* target);
  bool makeAhead(cairo_surface_t* target, uint64_t frame);
  bool stillFor(const DisplayObject& o, uint64_t frames);
  std::vector<StaticLevel> stablePrefix();
  bool staticValid() const;
  bool prepareStatic(bool whole, double pixels, uint64_t frame);
  void buildStatic(std::vector<StaticLevel> levels, uint64_t frame, double makeMs);
  Stage& _stage;
  int _w, _h;
  size_t _skipped = 0;
  bool _needFull = true;
  bool _autoPictures = true;
  bool _aheadSettled = false;  // the last walk ahead met nothing to make or wait for, and nothing changed since
  bool _staticArt = true;
  cairo_surface_t* _lastTarget = nullptr;
  PictureBudget* _pictures;  // outlives the table, whose pictures it counts
  RenderCaches _caches;
  int _threads;
  std::unique_ptr<RenderThreads> _pool;  // made on the first banded redraw
  StaticArt _static;
  std::vector<RenderPass::Skip> _skips;  // what the static art holds, while it is shown
  uint64_t _renders = 0;                 // render calls, the clock of what stays the same
  uint64_t _nextStaticTry = 0;
  int _staticMisses = 0;
  size_t _staticShown = 0;  // static pictures lost soon after being made; each doubles the wait
};

/// Renders the whole stage at width × height into a PNG file; false (and a log line) on failure.
bool writeStagePng(Stage& stage, int width, int height, const std::string& path);

}  // namespace rt
