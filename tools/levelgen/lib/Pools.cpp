/*
 * Builds whole pools and lays them out as files. GeneratePool makes a first try for each level in
 * parallel, then walks the levels in play order and deals again where a board is missing or its
 * key is taken. PoolFiles cuts the level list by the stage sizes and writes the map text last, and
 * WritePool puts the result on disk. The set of used keys is handed from pool to pool by the
 * caller, so the order in which pools are generated affects the result.
 */
#include "tools/levelgen/lib/Pools.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "tools/content/Content.h"
#include "tools/levelgen/lib/Curve.h"
#include "tools/levelgen/lib/Random.h"

namespace nLevelGen {

namespace {

constexpr int kMinStage = 20;
constexpr int kMaxStage = 50;
// Tries per level, counting the parallel first one, so up to 39 follow in the play-order pass.
constexpr int kMaxAttempts = 40;

// Pads with zeros to at least `digits` places and never cuts: with 4 digits, 7 becomes 0007 and
// 12345 stays as it is.
std::string Numbered(const std::string& prefix, int number, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", digits, number);
  return prefix + text;
}

// The attempt is left out of the seed on purpose: a level that is dealt again keeps its plan and
// changes only its balls.
LevelPlan PlanFor(const PoolRecipe& recipe, int index, uint64_t seed) {
  const uint64_t planSeed = MixSeed(seed, recipe.salt, static_cast<uint64_t>(index));
  if (recipe.special) return SpecialPlan(index, planSeed);
  return NormalPlan(index, nDataConfig::IsHideLevel(index), planSeed);
}

std::optional<GeneratedLevel> MakeAt(const PoolRecipe& recipe, int index, int attempt, uint64_t seed) {
  if (!recipe.special && index == 0) {
    if (attempt > 0) return std::nullopt;  // the tutorial board is fixed
    return MakeSolvedLevel(TutorialBoard(recipe.tutorialVariant), false);
  }
  const LevelPlan plan = PlanFor(recipe, index, seed);
  // The + 1 keeps the last part above 0. MixSeed fills a missing part with 0, so attempt 0 would
  // otherwise share the seed that PlanFor used for this level.
  return GenerateLevel(plan, MixSeed(seed, recipe.salt, static_cast<uint64_t>(index), static_cast<uint64_t>(attempt) + 1));
}

// Carries the seed instead of a clock time, so that a second run writes the same map text.
std::string UpdateText(uint64_t seed) { return "levelgen 1, seed " + std::to_string(seed); }

std::string StageUrl(const PoolRecipe& recipe, size_t stage) {
  return recipe.folder + "/" + Numbered("stage_", static_cast<int>(stage) + 1, 4);
}

}  // namespace

std::vector<PoolRecipe> ShippedPools() {
  // Each salt must differ, and the two normal pools need different tutorial variants, because a
  // tutorial board cannot be dealt again. The special pool never reads its variant.
  return {
      {"data3", "main", 1000, false, 0, 3},
      {"data", "alt", 2100, false, 1, 1},
      {"data_specified_level", "special", 240, true, 0, 7},
  };
}

std::vector<int> StageSizes(int total, uint64_t seed) {
  Random random(MixSeed(seed, 0x57A6E));
  const int last = total >= 3 * 12 ? 30 : total;  // a multiple of 3
  std::vector<int> sizes;
  for (int body = total - last; body > 0;) {
    int size = std::min(sizes.size() < 3 ? kMinStage : random.Between(30, kMaxStage), body);
    // Avoids a remainder below 20. With 60 levels left, a draw of 45 would leave 15, so the stage
    // takes 40 and leaves 20; with 45 left and a draw of 35, it takes all 45.
    if (body - size > 0 && body - size < kMinStage) size = body <= kMaxStage ? body : body - kMinStage;
    sizes.push_back(size);
    body -= size;
  }
  sizes.push_back(last);
  return sizes;
}

GeneratedPool GeneratePool(const PoolRecipe& recipe, uint64_t seed, unsigned jobs, std::unordered_set<std::string>& usedKeys) {
  GeneratedPool pool;
  pool.recipe = recipe;
  pool.stageSizes = StageSizes(recipe.levelCount, MixSeed(seed, recipe.salt));
  std::vector<std::optional<GeneratedLevel>> firstTries(static_cast<size_t>(recipe.levelCount));
  // Each call writes only its own slot and does not touch `usedKeys`, so the threads need no lock.
  nLevelContent::ParallelFor(firstTries.size(), jobs, [&](size_t i) { firstTries[i] = MakeAt(recipe, static_cast<int>(i), 0, seed); });

  // In play order, so that which level gives way to an earlier twin never depends on threads.
  for (int index = 0; index < recipe.levelCount; ++index) {
    std::optional<GeneratedLevel> level = std::move(firstTries[static_cast<size_t>(index)]);
    for (int attempt = 1; (!level || usedKeys.count(level->key) > 0) && attempt < kMaxAttempts; ++attempt)
      level = MakeAt(recipe, index, attempt, seed);
    // Reached with an empty level or a taken key after the last attempt. Keys of the levels placed
    // before stay in `usedKeys`.
    if (!level || usedKeys.count(level->key) > 0)
      throw std::runtime_error("no new winnable board for " + recipe.folder + " level " + std::to_string(index + 1));
    usedKeys.insert(level->key);
    level->level.puzzle_id = Numbered(recipe.idPrefix + "_", index + 1, 4);
    pool.levels.push_back(std::move(*level));
  }
  return pool;
}

std::vector<std::pair<std::string, std::string>> PoolFiles(const GeneratedPool& pool, uint64_t seed) {
  nDataConfig::MapData map;
  map.update_at = UpdateText(seed);
  std::vector<std::pair<std::string, std::string>> files;
  // Holds the first place for the map, whose text can be written only when all stages are known.
  files.emplace_back(pool.recipe.folder + "/mapdata.json", std::string());
  size_t next = 0;
  for (size_t s = 0; s < pool.stageSizes.size(); ++s) {
    nDataConfig::StageData stage;
    stage.url = StageUrl(pool.recipe, s);
    stage.stage_id = Numbered(pool.recipe.folder + "_stage_", static_cast<int>(s) + 1, 4);
    stage.level_count = pool.stageSizes[s];
    nDataConfig::StageLevelsData levels;
    // `next` runs on across stages, so the stage sizes must not add up to more than the number of
    // levels.
    for (int i = 0; i < stage.level_count; ++i) levels.levels.push_back(pool.levels[next++].level);
    files.emplace_back(stage.url + ".json", nDataConfig::WriteStageLevelsData(levels));
    map.stages.push_back(std::move(stage));
  }
  files.front().second = nDataConfig::WriteMapData(map);
  return files;
}

std::string WritePool(const std::string& assetRoot, const GeneratedPool& pool, uint64_t seed) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(assetRoot) / pool.recipe.folder;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  // Stage files from an earlier run with more stages would otherwise stay beside the new ones.
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().filename().string().rfind("stage_", 0) == 0 && entry.path().extension() == ".json")
      fs::remove(entry.path(), error);
  for (const auto& [path, text] : PoolFiles(pool, seed)) {
    // Binary mode keeps line ends the same on every platform.
    std::ofstream out(fs::path(assetRoot) / path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return "cannot write " + (fs::path(assetRoot) / path).string();
  }
  return {};
}

}  // namespace nLevelGen
