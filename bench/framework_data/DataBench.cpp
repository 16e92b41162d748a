// The binary store with about 1 MB in it: a whole save (temporary file, flush to the disk,
// rename), a whole load, and the in-memory halves of each (Backup encodes, Restore decodes).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/data/Data.h"

namespace {

namespace fs = std::filesystem;
using Vantor::Data;

constexpr int kEntries = 1024;
// With 1,024 entries this makes 1,024,000 bytes of values, before keys and any encoding.
constexpr size_t kValueBytes = 1000;

class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "tubesort-data-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    eng::Log::SetConsoleEnabled(false);
    eng::Paths::SetDataDir(path);
    Data::Reset();
    Data::Init();
    std::vector<uint8_t> value(kValueBytes);
    for (int i = 0; i < kEntries; ++i) {
      // The cast keeps the low byte, so entry 1 starts at 31 and entry 9 at 279 - 256 = 23;
      // entries 256 apart hold equal bytes.
      for (size_t b = 0; b < value.size(); ++b) value[b] = uint8_t(i * 31 + b);
      Data::Save("level_record_" + std::to_string(i), value);
    }
    // Puts the entries on disk, so the load benchmark has a file to read even when run alone.
    Data::SaveAll();
    backup = Data::Backup();
  }
  ~BenchStore() {
    Data::Reset();
    eng::Paths::SetDataDir({});
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
  std::vector<uint8_t> backup;
};

// Built on the first call and shared by the four benchmarks until the process exits.
BenchStore& Store() {
  static BenchStore store;
  return store;
}

void SetBytes(benchmark::State& state) {
  // All four rates use the backup's size, so they compare directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Store().backup.size()));
  state.counters["store_bytes"] = double(Store().backup.size());
}

void BM_DataSaveAll(benchmark::State& state) {
  // Builds the store before the timed loop, so filling it is not measured.
  Store();
  for (auto _ : state) benchmark::DoNotOptimize(Data::SaveAll());
  SetBytes(state);
}
BENCHMARK(BM_DataSaveAll)->Unit(benchmark::kMillisecond);

void BM_DataLoadAll(benchmark::State& state) {
  Store();
  for (auto _ : state) Data::LoadAll();
  SetBytes(state);
}
BENCHMARK(BM_DataLoadAll)->Unit(benchmark::kMillisecond);

void BM_DataBackup(benchmark::State& state) {
  Store();
  for (auto _ : state) benchmark::DoNotOptimize(Data::Backup());
  SetBytes(state);
}
BENCHMARK(BM_DataBackup)->Unit(benchmark::kMillisecond);

void BM_DataRestore(benchmark::State& state) {
  Store();
  for (auto _ : state) benchmark::DoNotOptimize(Data::Restore(Store().backup));
  SetBytes(state);
}
BENCHMARK(BM_DataRestore)->Unit(benchmark::kMillisecond);

}  // namespace
