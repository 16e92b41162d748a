/*
 * Reads a map and the stage files it names into one LoadedMap, and converts level records to the
 * rules' boards and moves. A stage that fails adds a line to errors while the others still load; a
 * failing map file ends the load at once. Entries relies on stages having the same positions as
 * the map's own list. ParallelFor is independent of all this.
 */
#include "tools/content/Content.h"

#include <algorithm>

namespace nLevelContent {

std::string ResourceFile(const std::string& assetRoot, const std::string& resourcePath) {
  return assetRoot + "/" + resourcePath + ".json";
}

// The level pointers lead into stages, so entries are valid only while this LoadedMap lives and
// its stages stay unchanged.
std::vector<LoadedMap::Entry> LoadedMap::Entries() const {
  std::vector<Entry> entries;
  if (stages.size() != map.stages.size()) return entries;
  long long total = 0;
  for (const auto& stage : map.stages) total += std::max(0, stage.level_count);
  for (int index = 0; index < total; ++index) {
    const auto position = nDataConfig::WalkStages(map, index);
    if (!position) break;
    const auto& levels = stages[static_cast<size_t>(position->stage)].levels.levels;
    // A missing record is skipped but its index is still used up, so the indexes can have gaps.
    if (position->record < static_cast<int>(levels.size()))
      entries.push_back({index, position->stage, position->record, &levels[static_cast<size_t>(position->record)]});
  }
  return entries;
}

LoadedMap LoadMap(const std::string& assetRoot, const std::string& mapResourcePath) {
  LoadedMap loaded;
  loaded.resourcePath = mapResourcePath;
  const std::string mapFile = ResourceFile(assetRoot, mapResourcePath);
  const auto text = nDataConfig::ReadTextFile(mapFile);
  if (!text) {
    loaded.errors.push_back(text.error);
    return loaded;
  }
  auto map = nDataConfig::ParseMapData(*text.value, mapFile);
  if (!map) {
    loaded.errors.push_back(mapFile + ": " + map.error);
    return loaded;
  }
  loaded.map = std::move(*map.value);
  for (const auto& stage : loaded.map.stages) {
    const std::string stageFile = ResourceFile(assetRoot, stage.url);
    // Added before its file is read, so a failed stage keeps its position, with no levels.
    loaded.stages.push_back({stage, {}});
    const auto stageText = nDataConfig::ReadTextFile(stageFile);
    if (!stageText) {
      loaded.errors.push_back(stageText.error);
      continue;
    }
    auto levels = nDataConfig::ParseStageLevelsData(*stageText.value, stageFile);
    if (!levels) {
      loaded.errors.push_back(stageFile + ": " + levels.error);
      continue;
    }
    loaded.stages.back().levels = std::move(*levels.value);
  }
  return loaded;
}

nGameplay::rules::Board BoardOf(const nDataConfig::LevelData& level, bool hide) {
  return nGameplay::rules::Board::FromTubeArrays(level.tubes, hide);
}

std::vector<nGameplay::rules::Move> StepsOf(const nDataConfig::LevelData& level) {
  std::vector<nGameplay::rules::Move> moves;
  // Missing values become -1 and values after the second are dropped: {3} gives from 3, to -1.
  for (const auto& step : level.steps) moves.push_back({step.size() > 0 ? step[0] : -1, step.size() > 1 ? step[1] : -1});
  return moves;
}

std::vector<std::vector<int>> StepsToRows(const std::vector<nGameplay::rules::Move>& moves) {
  std::vector<std::vector<int>> rows;
  for (const auto& move : moves) rows.push_back({move.from, move.to});
  return rows;
}

}  // namespace nLevelContent

#include <atomic>
#include <thread>

namespace nLevelContent {

void ParallelFor(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  // hardware_concurrency may return 0, hence the minimum of one.
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  jobs = static_cast<unsigned>(std::min<size_t>(jobs, std::max<size_t>(count, 1)));
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    // The atomic counter hands each index to exactly one thread.
    for (size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread is itself a worker.
  for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(worker);
  worker();
  for (auto& thread : threads) thread.join();
}

}  // namespace nLevelContent
