#pragma once
// The desktop window shell on SDL2. Only WindowShell.cpp includes SDL and Cairo; this
// header names their types without defining them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/shell/FrameLog.h"
#include "runtime/shell/HeadlessShell.h"
#include "runtime/shell/Replay.h"
#include "runtime/shell/ShellOptions.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class Stage;
class StageRenderer;

class WindowShell {
 public:
  static constexpr const char* TITLE = "Snip & Style";
  static constexpr int DEFAULT_WIDTH = 1080, DEFAULT_HEIGHT = 720;

  WindowShell(ShellOptions options, Replay replay);
  ~WindowShell();
  WindowShell(const WindowShell&) = delete;
  WindowShell& operator=(const WindowShell&) = delete;

  /// Opens the window, builds the scene and runs until the window closes (or --ticks
  /// ticks ran). Returns the exit code: 0 after a normal close, 1 when no window could open
  /// or an output could not be written. Call once.
  int run(const SceneBuilder& build);

 private:
  bool open(std::string& error);
  /// Picks how frames reach the screen (a GPU renderer's texture, or the window's own
  /// surface without one) and logs the choice; false with `error` when neither works.
  bool choosePresentPath(std::string& error);
  /// Whether the window's surface (remade by SDL after a resize) takes Cairo's pixels as they are.
  bool windowSurfaceFits();
  void close();
  bool makeBuffers();
  void handle(const SDL_Event& e);
  void handleWindowEvent(const SDL_Event& e);
  /// Live input: goes to the stage now and into the recording with the tick it will run in.
  void queue(const ReplayEvent& e);
  void queueMove(double sx, double sy);
  void flushMove();
  void setActive(bool active);
  void toStage(double wx, double wy, double& sx, double& sy) const;
  void redraw();
  void present();
  /// Shows what changed (redraw, then present) and logs the frame's timings when asked.
  void showFrame(uint64_t tick, double tickMs);
  void updateCursor();
  int writeOutputs();

  ShellOptions _options;
  Replay _replay;
  std::shared_ptr<Stage> _stage;
  std::unique_ptr<StageRenderer> _renderer;
  std::unique_ptr<ReplayRecorder> _recorder;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _sdlRenderer = nullptr;
  // A GPU renderer's texture, or none when Cairo draws straight into the window's surface
  // (_windowSurface, SDL's; _surface then wraps its pixels).
  SDL_Texture* _texture = nullptr;
  SDL_Surface* _windowSurface = nullptr;
  void* _windowPixels = nullptr;
  cairo_surface_t* _surface = nullptr;
  std::string _presentPath;
  // Rectangles drawn into the window's surface since the last present, and whether the
  // whole window must go out instead (exposed, resized, restored).
  std::vector<SDL_Rect> _dirty;
  bool _wholeWindow = false;
  SDL_Cursor* _arrow = nullptr;
  SDL_Cursor* _hand = nullptr;
  bool _handShown = false;
  int _pixelW = 0, _pixelH = 0;
  bool _quit = false, _active = true, _minimised = false, _needPresent = false;
  bool _sdlStarted = false;
  FrameLog _frameLog;
  // What the last redraw and present cost, for the frame log.
  double _renderMs = 0, _uploadMs = 0, _presentMs = 0, _redrawnPixels = 0;
  // The finger that drives the pointer (later fingers are ignored until it lifts).
  std::optional<int64_t> _finger;
  // Moves are folded to the latest one before the next other event or tick, as the stage
  // does, so recordings stay small and replay the same way.
  std::optional<ReplayEvent> _pendingMove;
  // Key code of a printable key press, waiting for the text input event with its character.
  int _pendingKeyCode = 0;
};

}  // namespace rt
