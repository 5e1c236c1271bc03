// The whole game: a play-screen frame at 1920 × 1080 during a stroke (goal: 10 ms median,
// only the dirty rectangles redrawn), start-up of the real program from process start to its
// first drawn frame of the main menu (goal: 500 ms), and the peak resident memory of a
// headless play session with strokes of every tool (goal: 150 MB, reported as peak_rss_MB).
// The last two run the built program next to this benchmark (../snip-and-style).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

/// One frame of a stroke across the hair: a move, a tick, and the redraw of what changed. The
/// stroke is let go and begun again every second, untimed, as a player's strokes go.
void strokeFrames(benchmark::State& state, At tool) {
  PlayScreen game(tool);
  auto& stage = *game.stage;
  rt::StageRenderer renderer(stage);
  renderer.setDeviceSize(1920, 1080);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  renderer.renderAll(target);
  int step = 0;
  double area = 0;
  for (auto _ : state) {
    if (step % 30 == 0) {
      state.PauseTiming();
      stage.queuePointerUp(stage.mouseX(), stage.mouseY());
      stage.tick();
      stage.queuePointerMove(200, 300);
      stage.queuePointerDown(200, 300);
      stage.tick();
      renderer.render(target);
      state.ResumeTiming();
    }
    // Back and forth across the hair under the face, 11 px a tick.
    const int t = step % 30;
    stage.queuePointerMove(200 + 11 * (t < 15 ? t : 30 - t) * 2, 300 + 3 * (t % 5));
    stage.tick();
    for (const rt::Rect& r : renderer.render(target)) area += r.width * r.height;
    ++step;
  }
  state.counters["redrawn_share"] = area / (1920.0 * 1080.0) / static_cast<double>(step);
  cairo_surface_destroy(target);
}

void BM_PlayFrame1080pScissorsStroke(benchmark::State& state) { strokeFrames(state, SCISSORS); }
void BM_PlayFrame1080pCombStroke(benchmark::State& state) { strokeFrames(state, COMB); }
BENCHMARK(BM_PlayFrame1080pScissorsStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrame1080pCombStroke)->Unit(benchmark::kMillisecond);

// For scale: the same screen redrawn whole.
void BM_PlayFrame1080pFullRedraw(benchmark::State& state) {
  PlayScreen game(SCISSORS);
  rt::StageRenderer renderer(*game.stage);
  renderer.setDeviceSize(1920, 1080);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  for (auto _ : state) renderer.renderAll(target);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_PlayFrame1080pFullRedraw)->Unit(benchmark::kMillisecond);

// --- the real program ------------------------------------------------------------------------

std::string programPath() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "snip-and-style").string();
}

/// Runs the program to its end; its exit status, or -1 when it could not start. `rss` gets
/// its peak resident memory in kilobytes.
int runProgram(const std::vector<std::string>& args, long* rssKb = nullptr) {
  std::vector<char*> argv;
  const std::string path = programPath();
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) return -1;
  if (rssKb) *rssKb = usage.ru_maxrss;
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

// Peak resident memory of a headless play session drawn at the window's size; the time is
// the whole session's.
void BM_PlaySessionPeakMemory(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string replay = (dir / "bench_game_session.jsonl").string(),
                    shot = (dir / "bench_game_session.png").string();
  std::ofstream(replay) << sessionReplay();
  long peak = 0;
  for (auto _ : state) {
    long rss = 0;
    if (runProgram({"--headless", "--replay", replay, "--size", "1080x720", "--screenshot", shot}, &rss) != 0) {
      state.SkipWithError(("the session does not replay in " + programPath()).c_str());
      break;
    }
    peak = std::max(peak, rss);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
  std::filesystem::remove(replay);
  std::filesystem::remove(shot);
}
BENCHMARK(BM_PlaySessionPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

SNIP_BENCHMARK_MAIN()
