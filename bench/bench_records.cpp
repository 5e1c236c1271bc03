// Checked records in the real local store: a save and a load of a 1 KB text, each at most
// 2 ms (median), the save's fsyncs included. The data folder is a fresh one under the
// system's temporary folder, which should be on the same kind of disk as the user's data.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "kit/utils/SaveUtils.h"

namespace {

namespace fs = std::filesystem;

struct DataHome {
  fs::path path;
  DataHome() {
    std::string pattern = (fs::temp_directory_path() / "records-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path = pattern;
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~DataHome() { fs::remove_all(path); }
};

// A comma-joined list as the kit keeps them, about 1 KB.
std::string kilobyteRecord() {
  std::string text;
  for (int i = 0; text.size() < 1024; ++i)
    text += (i ? "," : "") + std::string("Player") + std::to_string(i) + "," + std::to_string(i * 37);
  return text.substr(0, 1024);
}

void BM_SaveRecord1KB(benchmark::State& state) {
  DataHome home;
  const std::string text = kilobyteRecord();
  for (auto _ : state) SaveUtils::saveData("s_bench", text);
}
BENCHMARK(BM_SaveRecord1KB)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

void BM_LoadRecord1KB(benchmark::State& state) {
  DataHome home;
  SaveUtils::saveData("s_bench", kilobyteRecord());
  for (auto _ : state) benchmark::DoNotOptimize(SaveUtils::loadData("s_bench"));
}
BENCHMARK(BM_LoadRecord1KB)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
