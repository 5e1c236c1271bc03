#pragma once
// Instructions per iteration, for comparing two builds on a machine that others load: there
// wall time varies by tens of percent, while the instructions of the same work stay put.
// This machine's virtual processor has no hardware counters, so they are counted under
// callgrind (bench/instructions.sh runs a benchmark so): the benchmark loop is collected
// while its timing runs, and each run of it is written out labelled with its iteration count.
// Outside callgrind these are a few no-op instructions.
#include <benchmark/benchmark.h>

#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

namespace bench {

/// Collects the benchmark loop that follows it, paused with the timing; finish() writes the
/// count out with the iterations it took.
class Instructions {
 public:
  explicit Instructions(benchmark::State& state) : _state(state) {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
  }
  Instructions(const Instructions&) = delete;
  Instructions& operator=(const Instructions&) = delete;

  /// Pauses the timing and the count.
  void pause() {
    CALLGRIND_TOGGLE_COLLECT;
    _state.PauseTiming();
  }
  /// Resumes both.
  void resume() {
    _state.ResumeTiming();
    CALLGRIND_TOGGLE_COLLECT;
  }
  /// Stops counting and writes the count out, labelled "iterations N".
  void finish() {
    CALLGRIND_TOGGLE_COLLECT;
    char label[48];
    std::snprintf(label, sizeof label, "iterations %lld", static_cast<long long>(_state.iterations()));
    CALLGRIND_DUMP_STATS_AT(label);
  }

 private:
  benchmark::State& _state;
};

}  // namespace bench
