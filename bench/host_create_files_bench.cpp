// Creating many new files in one folder through the host layer. With the cached folder listing
// the time per file stays flat as the folder grows (compare the items/s of the three sizes).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/files.h"
#include "host/paths.h"

namespace {

void BM_CreateFilesInOneFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::string folder = (std::filesystem::temp_directory_path() / "kvbench-XXXXXX").string();
    if (!mkdtemp(folder.data())) state.SkipWithError("mkdtemp failed");
    const std::string win = host::toWindowsPath(folder) + "\\F";
    host::clearNameCache();
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      host::File f;
      if (f.open(win + std::to_string(i), host::Access::Write, host::Disposition::CreateNew))
        state.SkipWithError("create failed");
    }
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateFilesInOneFolder)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
