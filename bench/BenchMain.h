#pragma once
// The main of every benchmark program: the benchmarks run in one runtime of the program's own.
#include <benchmark/benchmark.h>

#include "runtime/display/Runtime.h"

/// Defines main(): makes the program's runtime, then runs the benchmarks the command line picks.
#define SNIP_BENCHMARK_MAIN()                                         \
  int main(int argc, char** argv) {                                   \
    rt::Runtime runtime;                                              \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
