// tubesort-levelgen: writes the shipped level files (three maps and their stage files).
//
//   tubesort-levelgen [--out DIR] [--seed N] [--jobs N]    (--help: what each flag does)
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "tools/levelgen/lib/Pools.h"

#ifndef TUBESORT_SOURCE_ASSET_DIR
// Used when the build does not define the folder; this relative path then depends on the directory
// the tool is started from.
#define TUBESORT_SOURCE_ASSET_DIR "assets"
#endif

int main(int argc, char** argv) {
  std::string out = TUBESORT_SOURCE_ASSET_DIR;
  uint64_t seed = nLevelGen::kShippedSeed;
  unsigned jobs = 0;
  eng::CommandLine commandLine("tubesort-levelgen", "Writes the shipped level files: three maps and their stage files.");
  commandLine.Text("--out", "DIR", out, "asset folder to write into (default: the source tree's assets/)")
      .Number("--seed", "N", seed,
              "master seed (default: the seed of the shipped files); the same seed gives\n"
              "the same files byte for byte, whatever the number of threads")
      .Number("--jobs", "N", jobs, "threads (default: one per core)");
  // A status means the run ends here with that exit code; without one, the variables bound above
  // hold the defaults or the given values.
  if (const auto status = commandLine.ParseMain(argc, argv)) return *status;

  const auto started = std::chrono::steady_clock::now();
  // Lives across all three pools, so a board of a later pool gives way to an equal one of an
  // earlier pool.
  std::unordered_set<std::string> usedKeys;
  for (const nLevelGen::PoolRecipe& recipe : nLevelGen::ShippedPools()) {
    const auto poolStarted = std::chrono::steady_clock::now();
    nLevelGen::GeneratedPool pool;
    // GeneratePool throws when a level runs out of attempts. Pools finished before that are
    // already on disk and stay there.
    try {
      pool = nLevelGen::GeneratePool(recipe, seed, jobs, usedKeys);
    } catch (const std::exception& error) {
      eng::Log::Error(error.what());
      return 1;
    }
    // A pool is written as soon as it is generated, before the next one starts, and an empty
    // string means success.
    if (const std::string failure = nLevelGen::WritePool(out, pool, seed); !failure.empty()) {
      eng::Log::Error(failure);
      return 1;
    }
    size_t optimal = 0;
    // Levels whose minimum was not proven within the state budget are still written; they are only
    // missing from this count.
    for (const auto& level : pool.levels) optimal += level.optimal ? 1 : 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - poolStarted).count();
    std::printf("%s: %zu levels in %zu stages (%zu with proven minimum moves), %.1f s\n", recipe.folder.c_str(),
                pool.levels.size(), pool.stageSizes.size(), optimal, seconds);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("written to %s in %.1f s\n", out.c_str(), seconds);
  return 0;
}
