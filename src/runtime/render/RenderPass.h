#pragma once
// One walk of a display tree onto a Cairo context: the shared engine behind the stage
// renderer, renderObject and drawIntoBitmap. Internal to the runtime.
//
// What it does: vector paths (even-odd or non-zero fills, then strokes; solid and gradient
// colours through the composed colour transform), bitmaps, text fields, opaque backgrounds,
// nine-slice grids, blend modes, masks, drop shadows and bitmap caching; it skips subtrees
// whose device bounds miss the area being redrawn. What it does not do: decide what changed
// (StageRenderer does) or own any surface beyond the temporary layers of one object.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/render/CairoHandles.h"

namespace rt {

class RenderThreads;

class RenderCaches;
class PictureBudget;
class AutoPicture;
struct PicturePart;

class RenderPass {
 public:
  /// Draws onto `cr` (its current clip and surface are kept; matrices are set per object
  /// relative to the context's identity space), keeping what it learns of objects in
  /// `caches`. `scaleX/Y` is the stage-to-device scale that filter sizes follow.
  RenderPass(cairo_t* cr, RenderCaches& caches, double scaleX = 1, double scaleY = 1);

  /// Device rectangles being redrawn: subtrees that miss all of them are skipped.
  /// Without any, only the context's clip extents limit what is drawn.
  void setCullRects(std::vector<Rect> rects);
  /// Keep every drawn object's stage bounds (for dirty rectangles); `deviceToStage` maps
  /// this context's identity space to the stage.
  void setRecording(const Matrix& deviceToStage);
  /// Stage quality: the antialiasing of shapes and the filter of scaled bitmaps.
  void setQuality(StageQuality q);
  /// Whether bitmaps may be smoothed at all (drawIntoBitmap's smoothing argument).
  void setSmoothing(bool s) { _smoothing = s; }
  /// Lets this pass keep pictures of subtrees that stayed the same for a few frames and
  /// show them instead of drawing the subtrees, their memory counted by `budget` (which
  /// outlives the pass); `frame` is the budget's frame count, `budgetMs` limits the
  /// estimated time this pass may spend making new pictures.
  void setAutoCaching(PictureBudget& budget, uint64_t frame, double budgetMs);
  /// The object with the keyboard focus (its text field shows the caret).
  void setFocus(const DisplayObject* f) { _focus = f; }
  /// Draws nothing: walks the tree as a drawing pass with the same settings would, keeping
  /// in the caches all it learns, recording and making pictures, so that band passes of the
  /// same frame can then draw from the caches on several threads.
  void setPreparing() { _role = Role::Prepare; }
  /// Draws from caches a preparing pass of this frame has just filled and changes none of
  /// them, so that passes over other parts of the target may run at the same time; `pictures`
  /// is whether that pass kept automatic pictures (setAutoCaching).
  void setBand(bool pictures) {
    _role = Role::Band;
    _bandPictures = pictures;
  }
  /// The pictures a preparing pass decides to make, in the order it decided them: it walks
  /// their subtrees as it walks the rest, and makeDeferred draws them all at once on several
  /// threads, where making each in turn would keep every other thread of the frame waiting.
  struct DeferredPicture {
    const DisplayObject* object;
    Matrix parent, m;
    ColorTransform ct;
    Rect area;
    AutoPicture* picture;
    bool made = false;
    std::vector<PicturePart> parts;
  };
  struct Deferred {
    std::vector<DeferredPicture> pictures;
    size_t bytes = 0;  // the most they may hold, kept free in the budget until they are held
  };
  void setDeferring(Deferred* deferred) { _deferred = deferred; }
  /// Draws the deferred pictures, as many at once as `threads` runs, and hands each to its
  /// object, in the order decided; after this the band passes may show them.
  void makeDeferred(RenderThreads& threads);

  /// Children a picture of the screen's static art already holds (a frame copies it first):
  /// the first `count` children of each container listed are not drawn, and that container
  /// is drawn as it is, never from a picture of its own, which would hold them again. The
  /// list outlives the pass; null skips nothing.
  struct Skip {
    const DisplayObject* container;
    size_t count;
  };
  void setSkips(const std::vector<Skip>* skips) { _skips = skips; }
  /// Draws the children `from` to `to` (not included) of container `o`, as its own drawing
  /// would: `m` maps o's space to the context, `ct` is o's colour transform composed with its
  /// ancestors'.
  void drawChildRange(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, size_t from, size_t to);

  /// Draws `o` with its own transform, alpha, colour transform and effects; `toDevice`
  /// maps o's parent space to the context, `ct` is the ancestors' colour transform.
  void drawObject(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& ct, bool root = false);
  /// Draws `o`'s own content and children only: `m` maps o's space to the context; o's own
  /// transform, alpha, colour transform, filters, mask and blend mode are not used.
  void drawSource(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);

  /// Makes, ahead of need and drawing nothing, the automatic pictures that subtrees of `o`
  /// (drawn through `toDevice` and ancestors' colour transform `ct`, as drawObject would
  /// draw them) have earned by staying the same a while, so that a later redraw over them
  /// shows them instead of making them then. Within the making budget of setAutoCaching and
  /// the room the picture budget has left (nothing is pushed out); objects the skips leave
  /// out are passed over. Call on a preparing pass with automatic pictures. False when there
  /// was nothing to make and nothing waiting: until the tree or the pictures change, another
  /// walk would find the same.
  bool makeEarnedPictures(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& ct);

  /// Subtrees skipped because they missed every cull rectangle.
  size_t skipped() const { return _skipped; }

  /// Whether everything drawn through `ct` (an object's colour transform composed with its
  /// ancestors') is fully transparent: then the object and its subtree draw nothing.
  static bool fullyTransparent(const ColorTransform& ct) {
    return ct.alphaMultiplier + ct.alphaOffset / 255.0 <= 0 && ct.alphaOffset <= 0;
  }

  /// Covers the box `local` taken to the stage by `toStage` (grown by `margin`) with a few
  /// rectangles, tighter than one bounding rectangle when the box is turned and long.
  static void coverBox(const Rect& local, const Matrix& toStage, double margin, std::vector<Rect>& out);

 private:
  enum class Role : uint8_t { Whole, Prepare, Band };
  RenderPass(const RenderPass& parent, cairo_t* cr, double ox, double oy, double w, double h, Role role);
  bool drawing() const { return _role != Role::Prepare; }
  bool keeping() const { return _role != Role::Band; }
  Rect subtreeBounds(const DisplayObject& o, double* margin = nullptr);
  void walkLayer(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct,
                 const Rect& area);
  bool meetsCull(const Rect& device) const;
  void visit(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& ct);
  void recordSnapshot(const DisplayObject& o, int index);
  void drawBody(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct);
  void drawOwn(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
  void drawChildren(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
  void drawGraphics(const DisplayObject& o, const Graphics& g, const Matrix& m, const ColorTransform& ct);
  void drawBitmap(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
  void drawScale9(const DisplayObject& o, const Matrix& parent, const ColorTransform& ct);
  void drawWithEffects(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct,
                       const Rect& device);
  struct LayerCounts {
    size_t skipped = 0, work = 0;
  };
  SurfacePtr paintLayer(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct,
                        const Rect& area, Role role, LayerCounts& counts) const;
  SurfacePtr renderLayer(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct,
                         const Rect& area, Role role);
  SurfacePtr renderMask(const DisplayObject& o, const Matrix& m, const Rect& area);
  void applyFilters(SurfacePtr& layer, const std::vector<DropShadowFilter>& filters) const;
  void setMatrix(const Matrix& m);
  /// A picture `o` could have now: where it would stand, what making it would cost (in
  /// estimated ms) and hold (bytes, before it is cut to what it paints).
  struct Candidate {
    Rect area;
    double cost;
    size_t bytes;
  };
  /// None when `o` (standing on `device`) is too small, draws too little or is not safe to show
  /// from a picture.
  std::optional<Candidate> pictureOf(const DisplayObject& o, AutoPicture& ap, const Rect& device);
  bool drawAutoPicture(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct,
                       const Rect& device, AutoPicture& ap, bool& costDrawing);
  void holdPicture(AutoPicture& ap, std::vector<PicturePart> parts);
  double drawingCost(const Rect& device, size_t work) const;
  void makeEarned(const DisplayObject& o, const Matrix& toDevice, const ColorTransform& pct, bool root);
  bool makeAhead(const DisplayObject& o, const Matrix& parent, const Matrix& m, const ColorTransform& ct,
                 const Rect& device, AutoPicture& ap);
  void showPicture(const std::vector<PicturePart>& parts);
  bool autoSafe(const DisplayObject& o);

  /// How many leading children of `o` the skips leave out, or -1 when o is not listed.
  long skipOf(const DisplayObject& o) const;
  Role _role = Role::Whole;
  const std::vector<Skip>* _skips = nullptr;
  bool _bandPictures = false;
  Deferred* _deferred = nullptr;
  bool _aheadPending = false;  // makeEarnedPictures met something to make now or later
  cairo_t* _cr;
  RenderCaches& _caches;
  cairo_surface_t* _target;
  std::vector<Rect> _cull;
  Rect _box;  // device area that can show anything (clip extents)
  double _scaleX, _scaleY;
  bool _record = false;
  Matrix _deviceToStage;
  bool _smoothing = true;
  int _antialias;
  int _filter;
  const DisplayObject* _focus = nullptr;
  std::vector<const DisplayObject*> _activeMasks;  // masks being drawn, against cycles
  int _depth = 0;
  int _childIndex = -1;  // index of the object drawObject is given within its parent, when known
  PictureBudget* _pictures = nullptr;
  uint64_t _autoFrame = 0;  // 0: no automatic pictures in this pass
  double _autoBudget = 0, _autoBudgetAtStart = 0;
  Rect _screen;  // the target's whole area
  size_t _skipped = 0;
  size_t _work = 0;  // path commands (and their like) drawn so far, for cost estimates
};

}  // namespace rt
