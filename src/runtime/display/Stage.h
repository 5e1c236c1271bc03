#pragma once
// The stage: the top of the display tree, the pointer and keyboard router, the tick and
// its one-shot timers, and the record of what changed since the last redraw.
#include <deque>
#include <functional>

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

class Runtime;

enum class StageQuality : uint8_t { Low, Medium, High, Best };

class Stage : public DisplayObjectContainer {
 public:
  /// The play field the artwork is drawn for, in logical pixels, and its ticks a second.
  static constexpr int DEFAULT_WIDTH = 720, DEFAULT_HEIGHT = 480;
  static constexpr double DEFAULT_FRAME_RATE = 30;

  /// A stage of `width` × `height` logical pixels ticking `frameRate` times a second, owned
  /// by the runtime current now (which must outlive it).
  explicit Stage(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT, double frameRate = DEFAULT_FRAME_RATE);
  ~Stage() override;
  static std::shared_ptr<Stage> create(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT,
                                       double frameRate = DEFAULT_FRAME_RATE);

  /// The runtime this stage belongs to: its tick list, and current while the stage ticks.
  Runtime& runtime() const { return _runtime; }
  int stageWidth() const { return _width; }
  /// Device pixels per stage pixel across and down, as the shell shows the stage (1 until a
  /// shell says). Layout whose parts must meet on whole device pixels reads it.
  void setDeviceScale(double sx, double sy);
  double deviceScaleX() const { return _deviceScaleX; }
  double deviceScaleY() const { return _deviceScaleY; }
  int stageHeight() const { return _height; }
  double frameRate() const { return _frameRate; }
  /// The address the program was loaded from; an installed program's has no host part.
  const std::string& loaderURL() const { return _loaderURL; }
  void setLoaderURL(std::string url) { _loaderURL = std::move(url); }
  void setFrameRate(double f) { _frameRate = f; }
  StageQuality quality() const { return _quality; }
  void setQuality(StageQuality q) {
    _quality = q;
    invalidate();
  }
  /// Asks the shell to end the program after the current tick (the application's exit).
  void requestExit() { _exitRequested = true; }
  bool exitRequested() const { return _exitRequested; }

  // --- input: queued and handled at the start of the next tick -----------------------------
  // Pointer positions are stage pixels; each is clamped to one stage size beyond the edges
  // (x in [-width, 2 width], y likewise) before anything sees it.
  void queuePointerDown(double x, double y);
  void queuePointerUp(double x, double y);
  void queuePointerMove(double x, double y);
  void queueKeyDown(int keyCode, uint32_t charCode = 0, bool ctrl = false, bool shift = false);
  /// The application gained (true) or lost (false) focus.
  void queueActivation(bool active);
  /// Handles the queued input now (the tick does this first).
  void processInput();
  /// A pointer position as the queue keeps it: clamped as said above, NaN taken as 0.
  Point saneStagePoint(double x, double y) const;

  double mouseX() const { return _pointer.x; }
  double mouseY() const { return _pointer.y; }
  bool pointerIsDown() const { return _pointerDown; }
  /// The object the pointer is over (the target of the last pointer event), or null.
  std::shared_ptr<DisplayObject> pointerTarget() const { return _overTarget.lock(); }
  /// Whether the object under the pointer, or an ancestor, asks for the hand cursor.
  bool wantsHandCursor() const;
  /// The topmost pointer target at a stage point (the stage itself when nothing else).
  std::shared_ptr<DisplayObject> hitTarget(double x, double y);

  std::shared_ptr<DisplayObject> focus() const { return _focus.lock(); }
  void setFocus(const std::shared_ptr<DisplayObject>& o);

  // --- time ------------------------------------------------------------------------------------
  /// One tick: input, timelines, tick listeners, due timers, then the hover under a still
  /// pointer is checked again (objects that moved or left send out and over events).
  void tick();
  uint64_t tickCount() const { return _tickCount; }
  /// Stage time in milliseconds: tick count × 1000 / frame rate.
  double timeMs() const;
  /// Calls `fn` once at the first tick end at or after `ms` from now; returns its id.
  int setTimeout(double ms, std::function<void()> fn);
  void clearTimeout(int id);
  size_t pendingTimers() const { return _timers.size(); }

  // --- change tracking for the renderer ------------------------------------------------------
  void markDirty(DisplayObject* o);
  /// A stage rectangle that must be redrawn (an object left it).
  void addDirtyRect(const Rect& r);
  void markAllDirty() { _allDirty = true; }
  bool allDirty() const { return _allDirty; }
  bool hasChanges() const { return _allDirty || !_dirty.empty() || !_dirtyRects.empty(); }
  /// Hands the changes to the renderer and forgets them.
  std::vector<std::weak_ptr<DisplayObject>> takeDirtyObjects();
  std::vector<Rect> takeDirtyRects();
  void clearAllDirty() { _allDirty = false; }

 private:
  struct QueuedInput {
    enum class Kind { Down, Up, Move, Key, Activate, Deactivate } kind;
    double x = 0, y = 0;
    int keyCode = 0;
    uint32_t charCode = 0;
    bool ctrl = false, shift = false;
  };
  struct Timer {
    int id;
    double due;
    std::function<void()> fn;
  };
  void handle(const QueuedInput& in);
  void pointerEvent(const char* type, const std::shared_ptr<DisplayObject>& target, bool bubbles);
  void updateOver(const std::shared_ptr<DisplayObject>& target);
  void advanceTimelines();

  friend class Runtime;
  Runtime& _runtime;
  uint64_t _runtimeFrame;  // the runtime frame of this stage's latest tick (or of its creation)
  int _width, _height;
  double _deviceScaleX = 1, _deviceScaleY = 1;
  std::string _loaderURL = "app:/snip-and-style";
  double _frameRate;
  StageQuality _quality = StageQuality::High;
  bool _exitRequested = false;
  std::deque<QueuedInput> _input;
  Point _pointer{0, 0};
  bool _pointerDown = false;
  bool _pointerSeen = false;  // a pointer event has given a position to hover at
  std::weak_ptr<DisplayObject> _downTarget, _overTarget, _focus;
  uint64_t _tickCount = 0;
  std::vector<Timer> _timers;
  int _nextTimer = 1;
  std::vector<std::weak_ptr<DisplayObject>> _dirty;
  uint64_t _dirtyGeneration;  // unique per list handed out, across the runtime's stages
  std::vector<Rect> _dirtyRects;
  bool _allDirty = true;
};

}  // namespace rt
