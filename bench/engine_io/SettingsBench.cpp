// Cost of one settings-store operation on a real file (WAL mode, one commit per write).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

namespace fs = std::filesystem;

// Owns a settings store in its own temporary folder, filled with 200 extra keys so that reads and
// writes run against a populated store.
class BenchFolder {
 public:
  BenchFolder() {
    // mkdtemp replaces the X's in place, so the pattern must be a mutable string and holds the
    // real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "tubesort-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    eng::Log::SetConsoleEnabled(false);
    eng::Settings::Open(path);
    for (int i = 0; i < 200; ++i) eng::Settings::SetString("IsUnlockItem_item" + std::to_string(i), "true");
    eng::Settings::SetInt("UndoLeft", 5);
    eng::Settings::SetString("Coin", "100");
  }
  ~BenchFolder() {
    eng::Settings::Close();
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// Built on the first call and shared by every benchmark here, so values written by one remain for
// the next. Calling it before the loop keeps the set-up untimed.
BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void BM_SettingsGetInt(benchmark::State& state) {
  Folder();
  for (auto _ : state) benchmark::DoNotOptimize(eng::Settings::GetInt("UndoLeft", 5));
}
BENCHMARK(BM_SettingsGetInt);

void BM_SettingsGetIntAbsent(benchmark::State& state) {
  Folder();
  // This key is not among those the folder writes, so the read falls back to the default, 2.
  for (auto _ : state) benchmark::DoNotOptimize(eng::Settings::GetInt("AddTubeLeft", 2));
}
BENCHMARK(BM_SettingsGetIntAbsent);

void BM_SettingsGetString(benchmark::State& state) {
  Folder();
  for (auto _ : state) benchmark::DoNotOptimize(eng::Settings::GetString("Coin"));
}
BENCHMARK(BM_SettingsGetString);

void BM_SettingsSetInt(benchmark::State& state) {
  Folder();
  int value = 0;
  // Counting up means no write in a run repeats the one before it.
  for (auto _ : state) eng::Settings::SetInt("UndoLeft", ++value);
}
BENCHMARK(BM_SettingsSetInt);

void BM_SettingsSetString(benchmark::State& state) {
  Folder();
  int value = 0;
  // The number's conversion to text is timed along with the write.
  for (auto _ : state) eng::Settings::SetString("Coin", std::to_string(++value));
}
BENCHMARK(BM_SettingsSetString);

}  // namespace
