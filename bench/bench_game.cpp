// The whole game, its figures as a player meets them, each beside its floor (the plain Cairo
// loop over the same paths, bench/BenchFloor.h) measured in the same run:
// - stroke frames at 1920 × 1080 (and the comb at 2560 × 1440 and 3840 × 2160): a move, a tick
//   and the redraw of what changed, median, p90 and worst frame; the comb's stroke goes down and
//   across the head near the roots, turning the strands it passes (goal: 6 ms, p90 10 ms);
// - the full redraw with nothing kept (a new renderer: what entering a screen costs; goal
//   12 ms, 0.35 × the floor);
// - start-up of the real program to its first drawn frame of the main menu (goal: 250 ms);
// - the peak memory of a headless play session with strokes of every tool, as the game's own
//   VmHWM read at its exit (not the spawning process's high-water mark, which a child
//   inherits), reported as peak_rss_MB.
// The last two run the built program next to this benchmark (../snip-and-style).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BenchFloor.h"
#include "BenchMain.h"
#include "game/Game.h"
#include "game/HairEngine.h"
#include "game/Main.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/render/Renderer.h"

extern char** environ;

namespace {

// Stage positions of the play screen (720 × 480), as its tree dump gives them.
struct At {
  double x, y;
};
constexpr At PLAY{610, 340};
constexpr At SCISSORS{50, 321}, COMB{50, 433}, TRIMMER{50, 265}, BLOWER{50, 377}, GROWER{50, 210}, CURLER{50, 154},
    STRAIGHTENER{50, 98}, SWATCH{618, 161}, NEXT{680, 446};
constexpr At CLEANER{50, 103}, SPARKLER{50, 163}, RIBBONS{50, 223}, DRESSUP1{51, 302}, DRESSUP2{51, 362};

/// The game on a stage, on its play screen, with a tool picked.
struct PlayScreen {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();

  explicit PlayScreen(At tool) {
    rt::setTraceToStderr(false);
    rt::Random::seed(5);
    Game::addTo(*stage);
    for (int i = 0; i < 3; ++i) stage->tick();
    click(PLAY);
    for (int i = 0; i < 10; ++i) stage->tick();
    click(tool);
    for (int i = 0; i < 20; ++i) stage->tick();
  }
  void click(At p) {
    stage->queuePointerMove(p.x, p.y);
    stage->queuePointerDown(p.x, p.y);
    stage->tick();
    stage->queuePointerUp(p.x, p.y);
    stage->tick();
  }
};

/// The first object named `name` in the subtree of `o`, depth first; null when none.
std::shared_ptr<rt::DisplayObject> findNamed(const rt::DisplayObjectContainer& o, std::string_view name) {
  for (const auto& c : o.children()) {
    if (c->name() == name) return c;
    if (!c->isContainer()) continue;
    if (auto found = findNamed(static_cast<const rt::DisplayObjectContainer&>(*c), name)) return found;
  }
  return nullptr;
}

/// Times of frames, in milliseconds.
struct FrameTimes {
  std::vector<double> ms;
  double at(double share) const {
    if (ms.empty()) return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())))];
  }
  /// p50_ms, p90_ms and max_ms, and the median against the floor.
  void report(benchmark::State& state, double floor) const {
    state.counters["p50_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    bench::reportFloor(state, floor, at(0.5));
  }
};

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

constexpr int STROKE_STEPS = 24;

/// The stage points of a stroke of `STROKE_STEPS` moves. The comb goes down and across the
/// head near the roots, where every step turns the strands it passes (a level stroke below the
/// face turns almost none); the scissors cut across the hanging hair under the face.
std::vector<rt::Point> strokePath(rt::Stage& stage, bool comb) {
  std::vector<rt::Point> path;
  auto hairs = findNamed(stage, "_hairsContainer");
  for (int i = 0; i <= STROKE_STEPS; ++i) {
    const double t = static_cast<double>(i) / STROKE_STEPS;
    if (comb && hairs) {
      const double x = -300 + 600 * t;
      path.push_back(hairs->localToGlobal({x, -120 + 0.4 * x}));
    } else {
      path.push_back({200 + 264 * t, 300 + 3.0 * (i % 5)});
    }
  }
  return path;
}

/// Frames of strokes at `width` × `height`: each iteration a move along the stroke, a tick and
/// the redraw of what changed; at the end of a stroke (untimed) the pointer lets go and the
/// next stroke goes back the other way. The first stroke, over hair no stroke has touched
/// yet, is timed apart (first_stroke_max_ms).
void strokeFrames(benchmark::State& state, At tool, bool comb) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  PlayScreen game(tool);
  auto& stage = *game.stage;
  rt::StageRenderer renderer(stage);
  renderer.setDeviceSize(w, h);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  renderer.renderAll(target);
  const double floor = bench::floorMs(stage, w, h);
  std::vector<rt::Point> path = strokePath(stage, comb);
  double area = 0;
  auto frame = [&](rt::Point at) {
    stage.queuePointerMove(at.x, at.y);
    stage.tick();
    for (const rt::Rect& r : renderer.render(target)) area += r.width * r.height;
  };
  auto press = [&] {
    stage.queuePointerMove(path.front().x, path.front().y);
    stage.queuePointerDown(path.front().x, path.front().y);
    stage.tick();
    renderer.render(target);
  };
  auto release = [&] {
    stage.queuePointerUp(path.back().x, path.back().y);
    stage.tick();
    renderer.render(target);
    std::reverse(path.begin(), path.end());
  };
  FrameTimes first;
  press();
  for (int i = 1; i <= STROKE_STEPS; ++i) {
    auto start = std::chrono::steady_clock::now();
    frame(path[i]);
    first.ms.push_back(msSince(start));
  }
  release();
  area = 0;
  FrameTimes times;
  int step = 0;
  for (auto _ : state) {
    if (step == 0) {
      state.PauseTiming();
      press();
      state.ResumeTiming();
    }
    auto start = std::chrono::steady_clock::now();
    frame(path[++step]);
    times.ms.push_back(msSince(start));
    if (step == STROKE_STEPS) {
      state.PauseTiming();
      release();
      state.ResumeTiming();
      step = 0;
    }
  }
  times.report(state, floor);
  state.counters["first_stroke_max_ms"] = first.at(1.0);
  state.counters["redrawn_share"] = area / (static_cast<double>(w) * h) / static_cast<double>(times.ms.size());
  // The pictures kept at the end beside what they may hold: a budget too small for the size
  // shows as pictures held up to the limit.
  state.counters["pictures_MB"] = static_cast<double>(renderer.pictureBudget().bytes()) / (1 << 20);
  state.counters["picture_limit_MB"] = static_cast<double>(renderer.pictureBudget().limit()) / (1 << 20);
  cairo_surface_destroy(target);
}

void BM_PlayFrameScissorsStroke(benchmark::State& state) { strokeFrames(state, SCISSORS, false); }
void BM_PlayFrameCombStroke(benchmark::State& state) { strokeFrames(state, COMB, true); }
// Whole strokes, so that every run times the same frames.
BENCHMARK(BM_PlayFrameScissorsStroke)
    ->ArgNames({"w", "h"})
    ->Args({1920, 1080})
    ->Iterations(STROKE_STEPS * 10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameCombStroke)
    ->ArgNames({"w", "h"})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Iterations(STROKE_STEPS * 10)
    ->Unit(benchmark::kMillisecond);

// The same screen redrawn whole by a new renderer each time: nothing kept from a frame before,
// as when a screen is entered. (A renderer that redraws whole what it has drawn before, as on
// an expose, is BM_PlayFullRedraw in bench_playscreen.)
void BM_PlayFrame1080pFullRedraw(benchmark::State& state) {
  PlayScreen game(SCISSORS);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  const double floor = bench::floorMs(*game.stage, 1920, 1080);
  FrameTimes times;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    rt::StageRenderer renderer(*game.stage);
    renderer.setDeviceSize(1920, 1080);
    renderer.renderAll(target);
    cairo_surface_flush(target);
    times.ms.push_back(msSince(start));
  }
  times.report(state, floor);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_PlayFrame1080pFullRedraw)->Unit(benchmark::kMillisecond);

// --- the real program ------------------------------------------------------------------------

std::string programPath() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "snip-and-style").string();
}

std::vector<char*> programArgv(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

/// Runs the program to its end, its output to /dev/null; its exit status, or -1 when it could
/// not start.
int runProgram(const std::vector<std::string>& args) {
  const std::string path = programPath();
  std::vector<char*> argv = programArgv(path, args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The VmHWM line of a live process's status, in kilobytes; 0 when it cannot be read.
long highWaterKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

/// As runProgram, and `hwmKb` gets the program's own peak resident memory. The child is
/// traced to stop as it exits, while its memory is still mapped, for its VmHWM: the peak of
/// its own address space since exec. (The wait's ru_maxrss is no use: a spawned child starts
/// from its parent's high-water mark.)
int runProgramForPeak(const std::vector<std::string>& args, long* hwmKb) {
  const std::string path = programPath();
  std::vector<char*> argv = programArgv(path, args);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // The first stop is the exec's.
  if (waitpid(pid, &status, 0) < 0 || !WIFSTOPPED(status)) return -1;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  for (;;) {
    if (waitpid(pid, &status, 0) < 0) return -1;
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    long signal = WSTOPSIG(status);
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      *hwmKb = highWaterKb(pid);
      signal = 0;
    } else if (signal == SIGTRAP) {
      signal = 0;
    }
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(signal));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// From process start to the first frame of the main menu drawn (and written out as a PNG,
// which the headless shell does after drawing it).
void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
  const std::string shot = (std::filesystem::temp_directory_path() / "bench_game_menu.png").string();
  for (auto _ : state) {
    if (runProgram({"--headless", "--ticks", "1", "--screenshot", shot}) != 0) {
      state.SkipWithError(("cannot run " + programPath()).c_str());
      break;
    }
  }
  std::filesystem::remove(shot);
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

/// A play session as replay lines: every tool of scene 1 stroked across the hair, then scene 2's
/// ribbons, sparkles, cleaner and dress-up, then scene 3.
std::string sessionReplay() {
  std::string out = "{\"seed\":9}\n";
  int tick = 2;
  auto ev = [&](const char* type, At p) {
    char line[96];
    std::snprintf(line, sizeof line, "{\"tick\":%d,\"type\":\"%s\",\"x\":%.0f,\"y\":%.0f}\n", tick, type, p.x, p.y);
    out += line;
  };
  auto click = [&](At p, int wait) {
    ev("move", p);
    ev("down", p);
    ++tick;
    ev("up", p);
    tick += wait;
  };
  auto stroke = [&](At from, At to, int steps) {
    ev("move", from);
    ev("down", from);
    for (int i = 1; i <= steps; ++i) {
      ++tick;
      ev("move", {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    tick += 2;
    ev("up", to);
    tick += 20;
  };
  click(PLAY, 20);
  for (At tool : {SCISSORS, COMB, TRIMMER, BLOWER, GROWER, CURLER, STRAIGHTENER, SWATCH}) {
    click(tool, 20);
    stroke({180, 330}, {520, 300}, 20);
    stroke({260, 120}, {460, 200}, 15);
  }
  click(NEXT, 30);
  click(RIBBONS, 20);
  for (At p : {At{300, 150}, At{400, 170}, At{340, 250}}) click(p, 10);
  click(SPARKLER, 20);
  stroke({250, 120}, {470, 260}, 25);
  click(CLEANER, 20);
  stroke({250, 120}, {350, 190}, 10);
  click(DRESSUP1, 15);
  click(DRESSUP2, 15);
  click(NEXT, 60);
  return out;
}

// The game's own peak resident memory in a headless play session drawn at the window's default
// size and at 1920 × 1080; the time is the whole session's.
void BM_PlaySessionPeakMemory(benchmark::State& state) {
  const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
  const auto dir = std::filesystem::temp_directory_path();
  const std::string replay = (dir / "bench_game_session.jsonl").string(),
                    shot = (dir / "bench_game_session.png").string();
  std::ofstream(replay) << sessionReplay();
  long peak = 0;
  for (auto _ : state) {
    long rss = 0;
    if (runProgramForPeak({"--headless", "--replay", replay, "--size", size, "--screenshot", shot}, &rss) != 0 ||
        rss == 0) {
      state.SkipWithError(("the session does not replay in " + programPath()).c_str());
      break;
    }
    peak = std::max(peak, rss);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
  std::filesystem::remove(replay);
  std::filesystem::remove(shot);
}
BENCHMARK(BM_PlaySessionPeakMemory)
    ->ArgNames({"w", "h"})
    ->Args({1080, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

SNIP_BENCHMARK_MAIN()
