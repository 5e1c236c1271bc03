// SDL2 window backend.
//
// Does: one resizable window; the stage stretched to it exactly (no letterbox), drawn by
// the Cairo renderer at the window's real pixel size into one ARGB32 image surface. With a
// GPU that surface goes to the screen through a streaming texture of the same format (only
// the redrawn rectangles are uploaded); without one (software OpenGL, as under Xvfb, would
// copy every pixel of every frame again) Cairo draws straight into the window's own surface
// and only the redrawn rectangles are sent to the screen; a fixed tick clock at the stage's frame rate that sleeps in
// SDL_WaitEventTimeout until the next tick is due, and draws and presents only when the
// stage changed or the window was exposed; left mouse button and the first finger of a
// touch screen as the stage pointer; keys mapped onto rt::Key codes, characters from
// SDL's text input; the hand cursor over button-mode objects; focus loss and minimising
// as deactivate, their return as activate; SDL's clipboard for text fields; recording
// the input in the replay format, and feeding a replay in as the headless shell does;
// the audio device for the sound channels (silent channels when there is none), and the
// sounds not played yet decoded in the idle time between ticks.
//
// Does not: other mouse buttons or the wheel; multi-touch gestures; IME composition
// (only committed text arrives); catching up missed ticks after a long stall (the clock
// restarts from now instead, so a stall never turns into a burst of ticks).
#include "runtime/shell/WindowShell.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "runtime/display/Event.h"
#include "runtime/display/Random.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"
#include "runtime/net/HttpClient.h"
#include "runtime/render/Renderer.h"
#include "runtime/shell/ShellOutputs.h"
#include "runtime/text/Utf8.h"

namespace rt {

namespace {

// After a stall longer than this many ticks the clock restarts instead of catching up.
constexpr double MAX_LATE_TICKS = 5;
// Idle time before the next tick that is worth decoding a sound in: the longest effect
// decodes in ~6 ms here.
constexpr int IDLE_DECODE_MS = 12;

/// The key code of a key that acts on its own (not by the character it types), or 0.
int controlKeyCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_BACKSPACE:
      return Key::BACKSPACE;
    case SDLK_TAB:
      return Key::TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::ENTER;
    case SDLK_ESCAPE:
      return Key::ESCAPE;
    case SDLK_PAGEUP:
      return Key::PAGE_UP;
    case SDLK_PAGEDOWN:
      return Key::PAGE_DOWN;
    case SDLK_END:
      return Key::END;
    case SDLK_HOME:
      return Key::HOME;
    case SDLK_LEFT:
      return Key::LEFT;
    case SDLK_UP:
      return Key::UP;
    case SDLK_RIGHT:
      return Key::RIGHT;
    case SDLK_DOWN:
      return Key::DOWN;
    case SDLK_DELETE:
      return Key::DELETE;
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
  return 0;
}

/// The key code of a key that types a character: letters as capitals, digits, space.
int printableKeyCode(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym == SDLK_SPACE) return Key::SPACE;
  return 0;
}

bool typesText(SDL_Keycode sym) { return sym >= 32 && sym < 127; }

/// The code points of SDL's text input; a bad sequence types nothing.
std::vector<uint32_t> codePoints(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const utf8::Decoded d = utf8::decode(s, i);
    if (d.valid) out.push_back(d.cp);
    i += d.length;
  }
  return out;
}

/// Why `r` does not draw on a GPU ("" when it does): SDL says so in its flags, or it is
/// OpenGL on a software rasteriser (Mesa's llvmpipe under Xvfb), which SDL calls accelerated.
std::string softwareRenderer(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0) return std::string("no renderer information: ") + SDL_GetError();
  const std::string name = info.name ? info.name : "";
  if (!(info.flags & SDL_RENDERER_ACCELERATED)) return "the renderer " + name + " is not accelerated";
  if (name.rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return "";
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(GL_RENDERER) : nullptr;
  const std::string gl = text ? reinterpret_cast<const char*>(text) : "";
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (gl.find(soft) != std::string::npos) return "OpenGL on " + gl;
  return "";
}

/// Whether this machine may have a GPU at all: a DRM or NVIDIA device node. Without one
/// SDL's OpenGL renderer can only be a software rasteriser, and merely trying it loads
/// one (tens of megabytes and a tenth of a second of start-up).
bool gpuDeviceFound() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidiactl", ec);
#else
  return true;
#endif
}

double nowMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

WindowShell::WindowShell(ShellOptions options, Replay replay)
    : _options(std::move(options)), _replay(std::move(replay)) {}

WindowShell::~WindowShell() { close(); }

bool WindowShell::open(std::string& error) {
  // A salon game idles a lot; let the screen saver do its job.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  _sdlStarted = true;
  // With no display SDL falls back to drawing nowhere; a window nobody sees helps no one,
  // unless the user asked for that driver.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!std::getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = "cannot open a window: no display found (--headless runs without one)";
    return false;
  }
  int w = _options.width.value_or(DEFAULT_WIDTH), h = _options.height.value_or(DEFAULT_HEIGHT);
  _window = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  if (!choosePresentPath(error)) return false;
  _arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  _hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (_arrow) SDL_SetCursor(_arrow);
  SDL_StartTextInput();
  Runtime::current().clipboard().setHooks(
      [] {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
      },
      [](const std::string& s) { SDL_SetClipboardText(s.c_str()); });
  return makeBuffers();
}

bool WindowShell::choosePresentPath(std::string& error) {
  // SDL_RENDER_DRIVER picks the path: "software" the window's surface, any other name that
  // renderer. Unset, SDL's own choice stays only when it draws on a GPU.
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool forcedSoftware = forced && *forced && SDL_strcasecmp(forced, "software") == 0;
  const bool forcedRenderer = forced && *forced && !forcedSoftware;
  std::string why;  // why frames go through the window's surface; empty for a renderer
  if (forcedSoftware) {
    why = "SDL_RENDER_DRIVER=software";
  } else if (!forcedRenderer && !gpuDeviceFound()) {
    why = "no GPU device in /dev";
  } else {
    _sdlRenderer = SDL_CreateRenderer(_window, -1, 0);
    if (!_sdlRenderer && forcedRenderer) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return false;
    }
    if (!_sdlRenderer)
      why = std::string("no renderer: ") + SDL_GetError();
    else if (!forcedRenderer)
      why = softwareRenderer(_sdlRenderer);
  }
  if (!why.empty()) {
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    _sdlRenderer = nullptr;
    // SDL would otherwise back the window's surface with a texture of a GPU renderer again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (windowSurfaceFits()) {
      _presentPath = "the window surface, redrawn rectangles only (" + why + ")";
    } else {
      // A window surface Cairo cannot draw into (not 32-bit): SDL's software renderer copies.
      _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
      _presentPath = "SDL's software renderer (" + why + "; the window surface is not 32-bit)";
    }
  }
  if (_sdlRenderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_sdlRenderer, &info);
    if (_presentPath.empty()) _presentPath = std::string("SDL's renderer ") + (info.name ? info.name : "?");
  } else if (!windowSurfaceFits()) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  trace("window: presenting through", _presentPath);
  _frameLog.note("present " + _presentPath);
  return true;
}

void WindowShell::close() {
  if (!_sdlStarted) return;
  Audio::close();
  Runtime::current().clipboard().setHooks(nullptr, nullptr);
  if (_surface) cairo_surface_destroy(_surface);
  _surface = nullptr;
  _windowSurface = nullptr;
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  if (_hand) SDL_FreeCursor(_hand);
  if (_arrow) SDL_FreeCursor(_arrow);
  _hand = _arrow = nullptr;
  if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
  _sdlRenderer = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  _sdlStarted = false;
}

bool WindowShell::windowSurfaceFits() {
  SDL_Surface* s = SDL_GetWindowSurface(_window);
  if (!s || !s->pixels || s->w <= 0 || s->h <= 0) return false;
  // Cairo's ARGB32 is SDL's ARGB8888; over XRGB8888 the screen ignores the alpha byte.
  const Uint32 f = s->format->format;
  return (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) && s->pitch % 4 == 0 && s->pitch >= 4 * s->w;
}

bool WindowShell::makeBuffers() {
  int w = 0, h = 0;
  if (!_sdlRenderer) {
    // The window surface is remade on every resize; Cairo then draws into the new pixels.
    if (!windowSurfaceFits()) {
      trace("window: cannot use the window's surface:", SDL_GetError());
      return false;
    }
    SDL_Surface* ws = SDL_GetWindowSurface(_window);
    if (ws == _windowSurface && ws->pixels == _windowPixels && ws->w == _pixelW && ws->h == _pixelH && _surface)
      return true;
    if (_surface) cairo_surface_destroy(_surface);
    _windowSurface = ws;
    _windowPixels = ws->pixels;
    w = ws->w;
    h = ws->h;
    _surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(ws->pixels), CAIRO_FORMAT_ARGB32, w, h,
                                                   ws->pitch);
  } else {
    if (SDL_GetRendererOutputSize(_sdlRenderer, &w, &h) != 0 || w <= 0 || h <= 0) {
      SDL_GetWindowSize(_window, &w, &h);
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == _pixelW && h == _pixelH && _texture && _surface) return true;
    if (_texture) SDL_DestroyTexture(_texture);
    if (_surface) cairo_surface_destroy(_surface);
    _texture = SDL_CreateTexture(_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (_texture) SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
  }
  if ((_sdlRenderer && !_texture) || cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
    trace("window: cannot make a", w, "x", h, "frame buffer:", SDL_GetError());
    return false;
  }
  _dirty.clear();
  _wholeWindow = true;
  _pixelW = w;
  _pixelH = h;
  if (_renderer) _renderer->setDeviceSize(w, h);
  if (_stage) _stage->setDeviceScale(double(w) / _stage->stageWidth(), double(h) / _stage->stageHeight());
  // New pixels hold nothing yet, even at the old size.
  if (_stage) _stage->markAllDirty();
  return true;
}

void WindowShell::toStage(double wx, double wy, double& sx, double& sy) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(_window, &w, &h);
  sx = wx * _stage->stageWidth() / std::max(w, 1);
  sy = wy * _stage->stageHeight() / std::max(h, 1);
}

void WindowShell::queue(const ReplayEvent& input) {
  if (input.type != ReplayEvent::Type::Move) flushMove();
  ReplayEvent e = input;
  e.tick = _stage->tickCount();
  queueReplayEvent(*_stage, e);
  if (_recorder) _recorder->write(e);
}

void WindowShell::queueMove(double sx, double sy) {
  ReplayEvent e;
  e.type = ReplayEvent::Type::Move;
  e.x = sx;
  e.y = sy;
  _pendingMove = e;
}

void WindowShell::flushMove() {
  if (!_pendingMove) return;
  ReplayEvent e = *_pendingMove;
  _pendingMove.reset();
  queue(e);
}

void WindowShell::setActive(bool active) {
  if (active == _active) return;
  _active = active;
  ReplayEvent e;
  e.type = active ? ReplayEvent::Type::Activate : ReplayEvent::Type::Deactivate;
  queue(e);
}

void WindowShell::handleWindowEvent(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      makeBuffers();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      _needPresent = _wholeWindow = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      setActive(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      setActive(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      _minimised = true;
      setActive(false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      if (_minimised) {
        _minimised = false;
        _needPresent = _wholeWindow = true;
        setActive(true);
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      _quit = true;
      break;
    default:
      break;
  }
}

void WindowShell::handle(const SDL_Event& e) {
  ReplayEvent in;
  double sx = 0, sy = 0;
  switch (e.type) {
    case SDL_QUIT:
      _quit = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry touches
      toStage(e.motion.x, e.motion.y, sx, sy);
      queueMove(sx, sy);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      toStage(e.button.x, e.button.y, in.x, in.y);
      in.type = e.type == SDL_MOUSEBUTTONDOWN ? ReplayEvent::Type::Down : ReplayEvent::Type::Up;
      queue(in);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (_finger) break;
        _finger = id;
      } else if (_finger != id) {
        break;
      }
      // Finger positions are normalised to the window: 0..1 across it.
      sx = e.tfinger.x * _stage->stageWidth();
      sy = e.tfinger.y * _stage->stageHeight();
      if (e.type == SDL_FINGERMOTION) {
        queueMove(sx, sy);
        break;
      }
      in.x = sx;
      in.y = sy;
      in.type = e.type == SDL_FINGERDOWN ? ReplayEvent::Type::Down : ReplayEvent::Type::Up;
      if (e.type == SDL_FINGERUP) _finger.reset();
      queue(in);
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode sym = e.key.keysym.sym;
      bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0, shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      in.type = ReplayEvent::Type::Key;
      in.ctrl = ctrl;
      in.shift = shift;
      if (int code = controlKeyCode(sym)) {
        in.code = code;
        queue(in);
      } else if (ctrl && printableKeyCode(sym)) {
        // Shortcuts type nothing: they go now, by key code.
        in.code = printableKeyCode(sym);
        queue(in);
      } else if (typesText(sym)) {
        // The character follows in SDL_TEXTINPUT; the key goes with it.
        _pendingKeyCode = printableKeyCode(sym);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
      for (uint32_t cp : codePoints(e.text.text)) {
        in.type = ReplayEvent::Type::Key;
        in.code = _pendingKeyCode;
        in.ch = cp;
        in.shift = shift;
        _pendingKeyCode = 0;
        queue(in);
      }
      break;
    }
    default:
      break;
  }
}

void WindowShell::updateCursor() {
  bool hand = _stage->wantsHandCursor();
  if (hand == _handShown) return;
  _handShown = hand;
  if (SDL_Cursor* c = hand ? _hand : _arrow) SDL_SetCursor(c);
}

void WindowShell::redraw() {
  _renderMs = _uploadMs = _redrawnPixels = 0;
  if (_minimised || !_surface) return;
  const double start = nowMs();
  std::vector<Rect> rects = _renderer->render(_surface);
  _renderMs = nowMs() - start;
  if (rects.empty()) return;
  cairo_surface_flush(_surface);
  const unsigned char* data = cairo_image_surface_get_data(_surface);
  const int stride = cairo_image_surface_get_stride(_surface);
  for (const Rect& r : rects) {
    SDL_Rect box{toInt(r.x), toInt(r.y), toInt(r.width), toInt(r.height)};
    box.w = std::min(box.w, _pixelW - box.x);
    box.h = std::min(box.h, _pixelH - box.y);
    if (box.x < 0 || box.y < 0 || box.w <= 0 || box.h <= 0) continue;
    _redrawnPixels += double(box.w) * box.h;
    if (!_texture) {
      _dirty.push_back(box);  // already in the window's pixels; present() sends them
      continue;
    }
    SDL_UpdateTexture(_texture, &box, data + static_cast<size_t>(box.y) * stride + static_cast<size_t>(box.x) * 4,
                      stride);
  }
  _uploadMs = nowMs() - start - _renderMs;
  _needPresent = true;
}

void WindowShell::present() {
  _presentMs = 0;
  if (!_needPresent || _minimised || !_surface) return;
  const double start = nowMs();
  _needPresent = false;
  if (_texture) {
    SDL_RenderCopy(_sdlRenderer, _texture, nullptr, nullptr);
    SDL_RenderPresent(_sdlRenderer);
  } else if (_wholeWindow) {
    SDL_UpdateWindowSurface(_window);
  } else if (!_dirty.empty()) {
    SDL_UpdateWindowSurfaceRects(_window, _dirty.data(), static_cast<int>(_dirty.size()));
  }
  _wholeWindow = false;
  _dirty.clear();
  _presentMs = nowMs() - start;
  _frameLog.firstFrameShown();
}

void WindowShell::showFrame(uint64_t tick, double tickMs) {
  redraw();
  const bool shown = _needPresent;
  present();
  if (shown) _frameLog.frame(tick, tickMs, _renderMs, _uploadMs + _presentMs, _redrawnPixels);
}

int WindowShell::writeOutputs() {
  const int w = _options.width ? _pixelW : _stage->stageWidth(), h = _options.height ? _pixelH : _stage->stageHeight();
  return writeShellOutputs(*_stage, _options, w, h);
}

int WindowShell::run(const SceneBuilder& build) {
  _frameLog = FrameLog::fromEnvironment();
  std::string error;
  if (!open(error)) {
    std::cerr << PROGRAM_NAME << ": " << error << '\n';
    close();
    return 1;
  }
  // Without --seed or a recorded seed every window session plays differently.
  uint64_t seed = chooseSeed(_options.seed, _replay, static_cast<uint64_t>(SDL_GetPerformanceCounter()));
  if (!_options.recordFile.empty()) {
    _recorder = std::make_unique<ReplayRecorder>(_options.recordFile);
    if (!_recorder->ok()) {
      std::cerr << PROGRAM_NAME << ": cannot write the recording '" << _options.recordFile
                << "': " << _recorder->error() << '\n';
      close();
      return 1;
    }
    _recorder->writeSeed(seed);
  }
  Random::seed(seed);
  // Without an audio device the game plays on silent channels; Audio::open says so in the log.
  Audio::open();
  _stage = Stage::create();
  _stage->setDeviceScale(double(_pixelW) / _stage->stageWidth(), double(_pixelH) / _stage->stageHeight());
  if (_options.loadedFrom) _stage->setLoaderURL(*_options.loadedFrom);
  _renderer = std::make_unique<StageRenderer>(*_stage);
  _renderer->setDeviceSize(_pixelW, _pixelH);
  prepareDevice(_options, _stage, _pixelW, _pixelH);
  if (build) build(*_stage);

  ReplayPlayer player(_replay.events);
  auto recordReplayed = [this](const ReplayEvent& e) {
    if (_recorder) _recorder->write(e);
  };
  const double interval = 1000.0 / (_stage->frameRate() > 0 ? _stage->frameRate() : Stage::DEFAULT_FRAME_RATE);
  double next = nowMs();
  showFrame(0, 0);
  while (!_quit && !_stage->exitRequested() && !(_options.ticks && _stage->tickCount() >= *_options.ticks)) {
    double now = nowMs();
    if (now >= next) {
      // Input that came while the last frame was drawn belongs to this tick: a late frame
      // must not fold a whole stroke into its last move.
      for (SDL_Event e; !_quit && SDL_PollEvent(&e);) handle(e);
      flushMove();
      player.queueDue(*_stage, recordReplayed);
      // Answers that have come in are handed out between ticks; nothing waits for one.
      if (HttpClient* http = existingHttpClient()) http->poll();
      const double tickStart = nowMs();
      _stage->tick();
      const double tickMs = nowMs() - tickStart;
      next += interval;
      if (now - next > MAX_LATE_TICKS * interval) next = now + interval;
      updateCursor();
      showFrame(_stage->tickCount(), tickMs);
      continue;
    }
    SDL_Event e;
    int wait = toInt(std::ceil(next - now));
    // The sounds not used yet are decoded while the game waits, one at a time, so that
    // nothing waits for them at the start or when they are first played.
    if (wait > IDLE_DECODE_MS && sounds().decodeNext()) continue;
    if (SDL_WaitEventTimeout(&e, std::max(wait, 1))) {
      handle(e);
      while (!_quit && SDL_PollEvent(&e)) handle(e);
      // An exposed or resized window shows the last frame again at once.
      showFrame(0, 0);
    }
  }
  int code = writeOutputs();
  _frameLog.finish();
  if (_recorder) {
    if (std::string error = _recorder->finish(); !error.empty()) {
      std::cerr << PROGRAM_NAME << ": cannot write the recording '" << _options.recordFile << "': " << error << '\n';
      code = 1;
    }
  }
  _renderer.reset();
  _stage.reset();
  _recorder.reset();
  close();
  return code;
}

}  // namespace rt
