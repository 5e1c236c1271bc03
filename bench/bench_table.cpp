// The frame figures a player feels, from one recorded session (sessions/frame_table.jsonl):
// the whole game replays it headless while a stage renderer draws every tick at the asked
// size, as the window does, and each frame is timed with its tick. The session enters Play,
// combs across the head for five seconds, cuts the hanging hair and waits while the pieces
// fall, goes Next, lays 500 sparkle stamps in one sparkler stroke and wipes some with the
// cleaner. Beside them, on the play screen before the first stroke: the floor (the plain
// Cairo loop over the same tree, bench/BenchFloor.h), an expose (the renderer that drew the
// frames redraws it whole) and a whole redraw with nothing kept (a new renderer each time).
//   bench_table [WxH] [session.jsonl] [until-tick]
// Prints "name value" lines (ms, pixels, counts) for bench/report.sh, which runs it pinned and
// takes medians of runs. Under callgrind, SNIP_COUNT_FRAMES=FIGURE (comb, comb_first3,
// enter_play, next, scissors_release, fresh) collects only that figure's frames and prints
// how many there were, for bench/frame_instructions.sh: instructions per frame stay put on a
// loaded machine where the milliseconds do not. It uses only what every build of the game
// since the runtime context has, so that report.sh can build it against an older tree for a
// side-by-side run.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchFloor.h"
#include "game/Game.h"
#include "game/HairEngine.h"
#include "game/Main.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Random.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/render/Renderer.h"
#include "runtime/shell/Replay.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double at(std::vector<double> v, double share) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())))];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

constexpr int REPEATS = 5;
constexpr uint64_t STANDING_TICK = 43;  // the play screen with the comb picked, before any stroke
constexpr int AFTER_CUT_TICKS = 50;     // the falling pieces' frames after a scissors release
constexpr int FEW_STAMPS = 50, MANY_STAMPS = 400;

/// A press on the play screen's Next button (stage 680, 446).
bool isNext(const rt::ReplayEvent& e) { return std::abs(e.x - 680) < 8 && std::abs(e.y - 446) < 8; }
/// A press over the head, between the tool palette and the colours: a stroke of the tool
/// (a press elsewhere is a click on a button).
bool isStroke(const rt::ReplayEvent& e) { return e.x > 90 && e.x < 555; }

/// The frames of one figure collected by callgrind (the program runs with collection off).
class FrameCount {
 public:
  explicit FrameCount(const char* figure) : _figure(figure ? figure : "") {}
  bool counts(const char* figure) const { return _figure == figure; }
  /// Collects what runs until the returned guard goes, when `on`.
  struct Guard {
    bool on;
    ~Guard() {
      if (on) CALLGRIND_TOGGLE_COLLECT;
    }
  };
  Guard collect(bool on) {
    if (on) {
      ++_frames;
      CALLGRIND_TOGGLE_COLLECT;
    }
    return Guard{on};
  }
  int frames() const { return _frames; }
  bool any() const { return !_figure.empty(); }

 private:
  std::string _figure;
  int _frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int w = 1920, h = 1080;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) return 2;
  std::string session = argc > 2 ? argv[2] : rt::defaultArtDir() + "/../../bench/sessions/frame_table.jsonl";
  auto loaded = rt::loadReplayFile(session);
  if (auto* e = std::get_if<std::string>(&loaded)) {
    std::fprintf(stderr, "%s\n", e->c_str());
    return 2;
  }
  const rt::Replay& replay = std::get<rt::Replay>(loaded);
  const uint64_t until = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : replay.endTick() + 20;
  FrameCount count(std::getenv("SNIP_COUNT_FRAMES"));

  rt::Runtime runtime;
  rt::setTraceToStderr(false);
  rt::Random::seed(replay.seed.value_or(1));
  auto stage = rt::Stage::create();
  stage->setDeviceScale(w / 720.0, h / 480.0);
  auto game = Game::addTo(*stage);
  rt::StageRenderer renderer(*stage);
  renderer.setDeviceSize(w, h);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  renderer.render(target);
  const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(target)) * static_cast<size_t>(h);
  std::vector<uint32_t> last(bytes / 4);
  auto pixelsOf = [&] { return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target)); };
  std::memcpy(last.data(), pixelsOf(), bytes);

  std::map<std::string, std::vector<double>> v;
  rt::ReplayPlayer player(replay.events);
  std::string tool = "none";
  bool down = false, firstComb = true;
  int strokeFrame = 0;
  int64_t enterUntil = -1, nextUntil = -1, cutUntil = -1;
  size_t leftStamps = 0;
  for (uint64_t tick = 0; tick < until; ++tick) {
    bool pressed = false, released = false, next = false, stroke = false;
    player.queueDue(*stage, [&](const rt::ReplayEvent& e) {
      if (e.type == rt::ReplayEvent::Type::Down) pressed = true, next = isNext(e), stroke = isStroke(e);
      if (e.type == rt::ReplayEvent::Type::Up) released = true;
    });
    if (pressed && enterUntil < 0) enterUntil = static_cast<int64_t>(tick) + 6;
    if (next) nextUntil = static_cast<int64_t>(tick) + 6;
    auto engine = game->gameEngine();
    if (pressed && stroke) tool = engine ? engine->currentTool() : "none", down = true, strokeFrame = 0;
    if (released && down && tool == "sparkler" && engine)
      leftStamps = engine->clientsLayer("_drawContainerTemp")->numChildren();

    const auto t = static_cast<int64_t>(tick);
    const bool combing = down && !pressed && !released && tool == "comb";
    double ms = 0, redrawn = 0;
    {
      const auto guard =
          count.collect((count.counts("comb") && combing) ||
                        (count.counts("comb_first3") && combing && firstComb && strokeFrame < 3) ||
                        (count.counts("enter_play") && t <= enterUntil) || (count.counts("next") && t <= nextUntil) ||
                        (count.counts("scissors_release") && released && down && tool == "scissors"));
      const double t0 = nowMs();
      stage->tick();
      for (const rt::Rect& r : renderer.render(target)) redrawn += r.width * r.height;
      ms = nowMs() - t0;
    }

    cairo_surface_flush(target);
    const uint32_t* px = pixelsOf();
    double changed = 0;
    for (size_t i = 0; i < last.size(); ++i) changed += px[i] != last[i];
    std::memcpy(last.data(), px, bytes);

    if (t <= enterUntil) v["enter_play_ms"].push_back(ms);
    if (t <= nextUntil) v["next_ms"].push_back(ms);
    if (down && !pressed) {
      ++strokeFrame;
      if (tool == "comb" && !released) {
        v["comb_ms"].push_back(ms);
        v["comb_redrawn_px"].push_back(redrawn);
        if (firstComb && strokeFrame <= 3) v["comb_first3_ms"].push_back(ms);
      }
      if (tool == "sparkler" && !released) {
        if (strokeFrame <= FEW_STAMPS) v["sparkler_few_ms"].push_back(ms);
        if (strokeFrame > MANY_STAMPS) v["sparkler_many_ms"].push_back(ms);
        v["sparkler_stamps"] = {static_cast<double>(strokeFrame)};
      }
      if (tool == "cleaner" && !released) {
        v["cleaner_ms"].push_back(ms);
        v["cleaner_redrawn_px"].push_back(redrawn);
        v["cleaner_changed_px"].push_back(changed);
      }
    }
    if (released && down) {
      if (tool == "scissors") v["scissors_release_ms"].push_back(ms), cutUntil = t + AFTER_CUT_TICKS;
      if (tool == "sparkler") v["sparkler_release_ms"].push_back(ms);
      if (tool == "comb") firstComb = false;
      down = false;
    } else if (t <= cutUntil && redrawn > 0) {
      v["after_cut_redrawn_px"].push_back(redrawn);
      if (changed == 0) v["after_cut_idle_px"].push_back(redrawn);
    }

    if (tick == STANDING_TICK) {
      const double floor = bench::PlainFloor(*stage, rt::Matrix::scaling(w / 720.0, h / 480.0)).bestMs(w, h, 9);
      std::vector<double> expose, fresh;
      for (int i = 0; i < REPEATS; ++i) {
        double s = nowMs();
        renderer.renderAll(target);
        expose.push_back(nowMs() - s);
      }
      cairo_surface_t* other = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      for (int i = 0; i < REPEATS; ++i) {
        const auto guard = count.collect(count.counts("fresh"));
        double s = nowMs();
        rt::StageRenderer plain(*stage);
        plain.setDeviceSize(w, h);
        plain.renderAll(other);
        cairo_surface_flush(other);
        fresh.push_back(nowMs() - s);
      }
      cairo_surface_destroy(other);
      v["floor_ms"] = {floor};
      v["expose_ms"] = {at(expose, 0.5)};
      v["fresh_ms"] = {at(fresh, 0.5)};
      cairo_surface_flush(target);
      std::memcpy(last.data(), pixelsOf(), bytes);
    }
  }

  std::printf("size %dx%d\n", w, h);
  if (count.any()) std::printf("counted_frames %d\n", count.frames());
  auto put = [](const char* name, double value) { std::printf("%s %.3f\n", name, value); };
  for (const char* one : {"floor_ms", "expose_ms", "fresh_ms", "sparkler_stamps"})
    if (v.count(one)) put(one, v[one][0]);
  for (const char* name : {"comb_ms", "sparkler_few_ms", "sparkler_many_ms", "cleaner_ms"}) {
    if (!v.count(name)) continue;
    std::string base = std::string(name, std::strlen(name) - 3);
    put((base + "_median_ms").c_str(), at(v[name], 0.5));
    put((base + "_p90_ms").c_str(), at(v[name], 0.9));
  }
  for (const char* name : {"enter_play_ms", "next_ms", "comb_first3_ms", "scissors_release_ms", "sparkler_release_ms"})
    if (v.count(name)) put((std::string(name, std::strlen(name) - 3) + "_max_ms").c_str(), worst(v[name]));
  for (const char* name : {"comb_redrawn_px", "cleaner_redrawn_px", "cleaner_changed_px"})
    if (v.count(name)) put((std::string(name) + "_median").c_str(), at(v[name], 0.5));
  put("after_cut_frames", static_cast<double>(v["after_cut_redrawn_px"].size()));
  put("after_cut_idle_frames", static_cast<double>(v["after_cut_idle_px"].size()));
  put("after_cut_idle_px_max", worst(v["after_cut_idle_px"]));
  put("sparkler_left_in_layer", static_cast<double>(leftStamps));
  cairo_surface_destroy(target);
  return 0;
}
