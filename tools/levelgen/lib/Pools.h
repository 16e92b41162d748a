#pragma once
// The three shipped level pools: their sizes, stages, files and the generation of all levels.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "levels/format/LevelFormat.h"
#include "tools/levelgen/lib/Generator.h"

namespace nLevelGen {

constexpr uint64_t kShippedSeed = 1729;

struct PoolRecipe {
  std::string folder;    // resource folder of the map and its stages, e.g. "data3"
  std::string idPrefix;  // "puzzle_id" prefix
  int levelCount = 0;
  bool special = false;  // special levels: their own curve, never hidden balls
  int tutorialVariant = 0;
  uint64_t salt = 0;     // keeps the pools apart under one seed
};

// data3 (the default pool), data (pool 1, also played past level 1,000) and the special levels.
std::vector<PoolRecipe> ShippedPools();

// Stage sizes between 20 and 50 summing to `total`; the last one a multiple of 3 so that the
// repeating last stage keeps every level's hidden-ball status.
std::vector<int> StageSizes(int total, uint64_t seed);

struct GeneratedPool {
  PoolRecipe recipe;
  std::vector<int> stageSizes;
  std::vector<GeneratedLevel> levels;  // in play order
};

// Generates every level of the pool on `jobs` threads (0: one per core). Boards already in
// `usedKeys` (from this or an earlier pool) are dealt again, so no board repeats up to tube
// order; the result depends only on the seed, never on the thread count.
GeneratedPool GeneratePool(const PoolRecipe& recipe, uint64_t seed, unsigned jobs, std::unordered_set<std::string>& usedKeys);

// The files of a pool: (resource path + ".json", text), the map first.
std::vector<std::pair<std::string, std::string>> PoolFiles(const GeneratedPool& pool, uint64_t seed);

// Writes the files under `assetRoot`, replacing the pool's old stage files. Empty on success,
// else what failed.
std::string WritePool(const std::string& assetRoot, const GeneratedPool& pool, uint64_t seed);

}  // namespace nLevelGen
