// Frame times of the window shell seen from outside, for builds without a frame log of their
// own (SNIP_FRAME_LOG): preloaded into the game (LD_PRELOAD), it wraps the SDL calls the
// window loop makes and writes the frame log's lines to $SNIP_SHIM_LOG:
//   frame TICK WORK_MS 0 PRESENT_MS PIXELS   (work: tick and draw; present: uploads and present)
//   first_frame_unix_ms T
//   peak_kb K                                (the game's own VmHWM, at its exit)
//   # SDL renderer NAME                      (the renderer of the first present, if any)
// The loop polls its events once per tick, starting with SDL_PollEvent, and sleeps in
// SDL_WaitEventTimeout; a poll after a wait that brought an event is an expose, not a tick.
//   cc -shared -fPIC -O2 -o frame_shim.so bench/window_frames_shim.c -ldl
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static FILE* out;
static long tick;
static int polling;       // inside a run of polls (the last one returned an event)
static int woken;         // the last wait returned an event: the next polls are an expose's
static int exposing;      // the frame under way is an expose's, not a tick's
static double workStart;  // when the frame's tick (or expose) began
static double presentMs, pixels;
static int uploading, shown;

static double nowMs(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

__attribute__((constructor)) static void shimOpen(void) {
  const char* path = getenv("SNIP_SHIM_LOG");
  if (path && *path) out = fopen(path, "w");
  workStart = nowMs(CLOCK_MONOTONIC);
}

__attribute__((destructor)) static void shimClose(void) {
  if (!out) return;
  FILE* status = fopen("/proc/self/status", "r");
  char line[256];
  while (status && fgets(line, sizeof line, status))
    if (strncmp(line, "VmHWM:", 6) == 0) fprintf(out, "peak_kb %ld\n", strtol(line + 6, NULL, 10));
  if (status) fclose(status);
  fclose(out);
}

// The start of the pixels' way to the screen: the work of the frame ends here.
static void beginUpload(void) {
  if (uploading) return;
  uploading = 1;
  presentMs = 0;
  pixels = 0;
}

static void endFrame(void) {
  if (!out) return;
  double now = nowMs(CLOCK_MONOTONIC);
  fprintf(out, "frame %ld %.3f 0 %.3f %.0f\n", exposing ? 0 : tick, now - workStart - presentMs, presentMs, pixels);
  if (!shown) {
    shown = 1;
    fprintf(out, "first_frame_unix_ms %.3f\n", nowMs(CLOCK_REALTIME));
  }
  fflush(out);
  uploading = 0;
  exposing = 0;
}

int SDL_PollEvent(SDL_Event* e) {
  if (!polling) {
    exposing = woken;
    woken = 0;
    if (!exposing) {
      ++tick;
      workStart = nowMs(CLOCK_MONOTONIC);
    }
  }
  int got = REAL(SDL_PollEvent)(e);
  polling = got != 0;
  return got;
}

int SDL_WaitEventTimeout(SDL_Event* e, int timeout) {
  int got = REAL(SDL_WaitEventTimeout)(e, timeout);
  woken = got != 0;
  if (woken) workStart = nowMs(CLOCK_MONOTONIC);
  polling = 0;
  return got;
}

int SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* r, const void* p, int pitch) {
  beginUpload();
  double start = nowMs(CLOCK_MONOTONIC);
  int rc = REAL(SDL_UpdateTexture)(t, r, p, pitch);
  presentMs += nowMs(CLOCK_MONOTONIC) - start;
  if (r) pixels += (double)r->w * r->h;
  return rc;
}

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d) {
  beginUpload();
  double start = nowMs(CLOCK_MONOTONIC);
  int rc = REAL(SDL_RenderCopy)(r, t, s, d);
  presentMs += nowMs(CLOCK_MONOTONIC) - start;
  return rc;
}

void SDL_RenderPresent(SDL_Renderer* r) {
  static int named;
  SDL_RendererInfo info;
  if (out && !named++ && SDL_GetRendererInfo(r, &info) == 0) {
    // An OpenGL renderer counts as accelerated to SDL even when the GL is software.
    const unsigned char* (*glString)(unsigned) = NULL;
    if (strncmp(info.name, "opengl", 6) == 0) *(void**)&glString = SDL_GL_GetProcAddress("glGetString");
    const unsigned char* gl = glString ? glString(0x1F01 /* GL_RENDERER */) : NULL;
    fprintf(out, "# SDL renderer %s%s%s\n", info.name, gl ? ", GL " : "", gl ? (const char*)gl : "");
  }
  beginUpload();
  double start = nowMs(CLOCK_MONOTONIC);
  REAL(SDL_RenderPresent)(r);
  presentMs += nowMs(CLOCK_MONOTONIC) - start;
  endFrame();
}

int SDL_UpdateWindowSurface(SDL_Window* w) {
  beginUpload();
  double start = nowMs(CLOCK_MONOTONIC);
  int rc = REAL(SDL_UpdateWindowSurface)(w);
  presentMs += nowMs(CLOCK_MONOTONIC) - start;
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  pixels = (double)width * height;
  endFrame();
  return rc;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
  beginUpload();
  double start = nowMs(CLOCK_MONOTONIC);
  int rc = REAL(SDL_UpdateWindowSurfaceRects)(w, rects, n);
  presentMs += nowMs(CLOCK_MONOTONIC) - start;
  for (int i = 0; i < n; ++i) pixels += (double)rects[i].w * rects[i].h;
  endFrame();
  return rc;
}
