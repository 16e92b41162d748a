// tubesort-levels: answers whether levels can be won, with a solution and, when the search
// completes within its budget, the proven minimum number of moves.
//
//   tubesort-levels solve <file.json> [flags]    a level record, a stage file or a map file
//   tubesort-levels report <mapfile.json> [flags] difficulty per stage of a map
//
// `tubesort-levels --help` lists the flags. Exit code: 0 every level solved, 1 some level
// unsolvable or timed out, 2 bad command line or bad input.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "levels/format/LevelFormat.h"
#include "levels/solver/Solver.h"
#include "tools/content/Content.h"

namespace {

using nDataConfig::LevelData;
using nLevelSolver::SolveResult;
using nLevelSolver::SolveStatus;

// Values the command line fills in. Fields without a flag on the command line keep the defaults
// given here or in SolveOptions.
struct Options {
  std::string command;
  std::string file;
  bool hide = false;
  // -1 means the flag was not given; a given index is 0 or more.
  int firstIndex = -1;
  bool special = false;
  std::string assets;
  nLevelSolver::SolveOptions solve;
  unsigned jobs = 0;
};

// The flags are bound to the caller's variables, so both arguments must live until parsing is
// done. `noOptimal` is separate because the switch turns `proveOptimal` off, and main applies it
// afterwards.
eng::CommandLine DeclareCommandLine(Options& options, bool& noOptimal) {
  eng::CommandLine commandLine("tubesort-levels",
                               "Solves level records, stage files and maps; reports the difficulty of a map.");
  commandLine.Choice("COMMAND", options.command, {"solve", "report"}, "solve every level, or report a map per stage")
      .Positional("FILE", options.file, "a level record, a stage file or a map file (report: a map file)")
      .Switch("--hide", options.hide, "solve a level record / every record of a stage file with hidden balls")
      .Number("--first-index", "N", options.firstIndex,
              "a stage file's first record is level index N: hidden balls follow the\nlevel index (shown levels 5, 8, 11, ...)",
              0)
      .Switch("--special", options.special,
              "a map of special levels (never hidden); implied for maps under\ndata_specified_level/")
      .Text("--assets", "DIR", options.assets,
            "asset root for the stage files of a map (default: the folder above the\nmap's folder)")
      .Number("--states", "N", options.solve.maxStates, "states each search may store (default 2000000; 0: no limit)")
      .Number("--seconds", "S", options.solve.maxSeconds, "time limit per level (default 0: none)", 0.0)
      .Switch("--no-optimal", noOptimal, "stop at the first solution found")
      .Number("--jobs", "N", options.jobs, "levels solved in parallel (default: one per core)")
      .Note("Exit status: 0 every level solved, 1 some level unsolvable or timed out, 2 bad command line\n"
            "or bad input.");
  return commandLine;
}

// One level to solve, with the mode it is played in.
struct Job {
  int index;  // level index of the walk, or the record's position in its file
  int stage;  // stage position in the map, or -1
  // Not owned. Points into the map, stage file or single record that main keeps until the run
  // ends.
  const LevelData* level;
  // Already decided from the flags and the level index, so the solving code does not look at
  // either again.
  bool hide;
};

// Solves on several threads, yet result i belongs to job i, whatever order they finish in. Callers
// rely on that to pair the two lists by index.
std::vector<SolveResult> SolveAll(const std::vector<Job>& jobs, const Options& options) {
  std::vector<SolveResult> results(jobs.size());
  nLevelContent::ParallelFor(jobs.size(), options.jobs, [&](size_t i) {
    results[i] = nLevelSolver::Solve(nLevelContent::BoardOf(*jobs[i].level, jobs[i].hide), options.solve);
  });
  return results;
}

// Without a proven minimum the text gives the solver's lower bound beside the moves found, so the
// reader sees how far apart the two are.
std::string DescribeResult(const SolveResult& result) {
  char text[160];
  switch (result.status) {
    case SolveStatus::Solved:
      if (result.optimal)
        std::snprintf(text, sizeof text, "solved in %zu moves (optimal)", result.moves.size());
      else
        std::snprintf(text, sizeof text, "solved in %zu moves (minimum at least %d)", result.moves.size(), result.lowerBound);
      return text;
    case SolveStatus::Unsolvable:
      return "unsolvable (" + result.message + ")";
    case SolveStatus::TimedOut:
      std::snprintf(text, sizeof text, "time-out, no solution found (minimum at least %d)", result.lowerBound);
      return text;
    case SolveStatus::Unsupported:
      return "unsupported board (" + result.message + ")";
  }
  // Reached only if the status is none of the values above.
  return "?";
}

std::string AssetRootOf(const Options& options) {
  if (!options.assets.empty()) return options.assets;
  // Made absolute first, because a bare file name has no parent folders. Going up twice turns
  // assets/data3/mapdata.json into assets.
  const std::filesystem::path map = std::filesystem::absolute(options.file);
  return map.parent_path().parent_path().string();
}

// The resource path of a map file under its asset root (e.g. "data3/mapdata").
std::string MapResourcePath(const Options& options, const std::string& root) {
  // Taken relative to the root, with the extension dropped and forward slashes on every platform,
  // since this is a resource path and not a file path.
  std::filesystem::path relative = std::filesystem::relative(std::filesystem::absolute(options.file), root);
  relative.replace_extension();
  return relative.generic_string();
}

// An empty list counts as all solved and gives 0. Every status other than Solved, unsupported
// boards included, gives 1.
int ExitCodeOf(const std::vector<SolveResult>& results) {
  const bool allSolved = std::all_of(results.begin(), results.end(),
                                     [](const SolveResult& r) { return r.status == SolveStatus::Solved; });
  return allSolved ? 0 : 1;
}

// Prints after all jobs are done, so the lines come in job order and threads cannot mix them.
int RunSolve(const std::vector<Job>& jobs, const Options& options) {
  const std::vector<SolveResult> results = SolveAll(jobs, options);
  for (size_t i = 0; i < jobs.size(); ++i) {
    const SolveResult& result = results[i];
    // The steps are printed as JSON on the same line as the result.
    const std::string steps = nlohmann::json(nLevelContent::StepsToRows(result.moves)).dump();
    std::printf("%d %s%s: %s, %.1f ms, %zu states, steps %s\n", jobs[i].index, jobs[i].level->puzzle_id.c_str(),
                jobs[i].hide ? " (hidden balls)" : "", DescribeResult(result).c_str(), result.seconds * 1000.0,
                result.states, steps.c_str());
  }
  return ExitCodeOf(results);
}

// Counts the ids that have at least one ball and not the highest id: a board with only ids 2 and 5
// has two colours. Counting from 1 leaves out 0, which marks a free place.
int ColourCount(const LevelData& level) {
  const auto census = nGameplay::rules::Census::FromTubeArrays(level.tubes);
  int colours = 0;
  for (int id = 1; id <= census.MaxId(); ++id) colours += census.Count(id) > 0 ? 1 : 0;
  return colours;
}

struct Spread {
  int min = 0, median = 0, max = 0;
};

// Takes a copy because it sorts. The median is the element at size / 2, the upper of the two
// middle ones for an even count: 3, 5, 8, 9 gives 8. An empty list gives three zeros.
Spread SpreadOf(std::vector<int> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

// Solves all levels first, then collects the figures of each stage by scanning the whole job list
// for its stage position. Colours and tubes cover every level of the stage, moves only the solved
// ones.
int RunReport(const std::vector<Job>& jobs, const nLevelContent::LoadedMap& loaded, const Options& options) {
  const std::vector<SolveResult> results = SolveAll(jobs, options);
  std::printf("%s: %zu stages, %zu levels\n", loaded.resourcePath.c_str(), loaded.stages.size(), jobs.size());
  std::printf("%-6s %-8s %-6s %-11s %-11s %-11s %-8s %s\n", "stage", "levels", "hide", "colours", "tubes", "moves",
              "optimal", "unsolved");
  // Joins the three numbers into one column, as in 12/18/31 for minimum, median and maximum.
  const auto row = [](Spread s) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", s.min, s.median, s.max);
    return std::string(text);
  };
  std::vector<int> allMoves;
  size_t optimal = 0, unsolved = 0;
  for (size_t s = 0; s < loaded.stages.size(); ++s) {
    std::vector<int> colours, tubes, moves;
    int hidden = 0, stageOptimal = 0, stageUnsolved = 0, count = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
      // Job stages count from 0 like `s`; the printed stage number is one higher.
      if (jobs[i].stage != static_cast<int>(s)) continue;
      ++count;
      colours.push_back(ColourCount(*jobs[i].level));
      tubes.push_back(static_cast<int>(jobs[i].level->tubes.size()));
      hidden += jobs[i].hide ? 1 : 0;
      if (results[i].status == SolveStatus::Solved) {
        // This is the length of the solution found, which is the minimum only for levels also
        // counted as optimal.
        moves.push_back(static_cast<int>(results[i].moves.size()));
        stageOptimal += results[i].optimal ? 1 : 0;
      } else {
        ++stageUnsolved;
      }
    }
    // Keeps the single move counts, because the overall median cannot be worked out from the
    // medians of the stages.
    allMoves.insert(allMoves.end(), moves.begin(), moves.end());
    optimal += static_cast<size_t>(stageOptimal);
    unsolved += static_cast<size_t>(stageUnsolved);
    std::printf("%-6zu %-8d %-6d %-11s %-11s %-11s %-8d %d\n", s + 1, count, hidden, row(SpreadOf(colours)).c_str(),
                row(SpreadOf(tubes)).c_str(), row(SpreadOf(moves)).c_str(), stageOptimal, stageUnsolved);
  }
  // The run of spaces after the level count stands in for the hide column, and the two empty
  // strings for colours and tubes, so that moves line up with the rows above.
  std::printf("all    %-8zu        %-11s %-11s %-11s %-8zu %zu\n", jobs.size(), "", "", row(SpreadOf(allMoves)).c_str(),
              optimal, unsolved);
  return ExitCodeOf(results);
}

}  // namespace

// Reads the file once to find out what it is, turns it into a list of jobs and hands that to one
// of the two commands. The top-level keys decide: "stages" makes it a map, "levels" a stage file,
// anything else is read as one level record. Input that cannot be read or parsed ends with 2.
int main(int argc, char** argv) {
  Options options;
  bool noOptimal = false;
  if (const auto status = DeclareCommandLine(options, noOptimal).ParseMain(argc, argv)) return *status;
  // Only ever turns the proof off; without the switch the solver's own default stands.
  if (noOptimal) options.solve.proveOptimal = false;
  // Looks for the name anywhere in the given path, so it also applies to a stage file in that
  // folder.
  if (options.file.find("data_specified_level") != std::string::npos) options.special = true;
  const auto text = nDataConfig::ReadTextFile(options.file);
  if (!text) {
    eng::Log::Error(text.error);
    return 2;
  }
  const eng::JsonDocument document = eng::ParseJson(*text.value);
  if (!document) {
    eng::Log::Error(options.file + ": " + document.error);
    return 2;
  }
  const nlohmann::json& json = *document.value;
  if (!json.is_object()) {
    eng::Log::Error(options.file + ": expected an object, got " + eng::JsonTypeName(json));
    return 2;
  }

  std::vector<Job> jobs;
  // These three own the levels that the jobs point to, so they are declared out here and must not
  // change once jobs have been added.
  std::optional<LevelData> single;
  std::optional<nDataConfig::StageLevelsData> stage;
  nLevelContent::LoadedMap loaded;
  if (json.contains("stages")) {
    const std::string root = AssetRootOf(options);
    // The parsed document served only to recognise a map. LoadMap reads it again through the asset
    // root, together with its stage files.
    loaded = nLevelContent::LoadMap(root, MapResourcePath(options, root));
    for (const auto& error : loaded.errors) eng::Log::Error(error);
    if (!loaded.errors.empty()) return 2;
    // Hidden balls follow the level index here and --hide has no effect; special maps show every
    // ball.
    for (const auto& entry : loaded.Entries())
      jobs.push_back({entry.index, entry.stage, entry.level, !options.special && nDataConfig::IsHideLevel(entry.index)});
  } else if (json.contains("levels")) {
    auto parsed = nDataConfig::StageLevelsDataFromJson(json, options.file);
    if (!parsed) {
      eng::Log::Error(options.file + ": " + parsed.error);
      return 2;
    }
    // Moved to its final place before the loop takes addresses of its levels.
    stage = std::move(parsed.value);
    for (size_t i = 0; i < stage->levels.size(); ++i) {
      // With --first-index 40 the third record has index 42; without the flag the index is just
      // its position, 2.
      const int index = options.firstIndex >= 0 ? options.firstIndex + static_cast<int>(i) : static_cast<int>(i);
      // An index that is only a position says nothing about the mode, so without --first-index
      // just --hide counts. --hide also wins over --special.
      const bool hide = options.hide || (options.firstIndex >= 0 && !options.special && nDataConfig::IsHideLevel(index));
      jobs.push_back({index, -1, &stage->levels[i], hide});
    }
  } else {
    auto parsed = nDataConfig::LevelDataFromJson(json, options.file);
    if (!parsed) {
      eng::Log::Error(options.file + ": " + parsed.error);
      return 2;
    }
    single = std::move(parsed.value);
    jobs.push_back({0, -1, &*single, options.hide});
  }

  if (options.command == "report") {
    // Only the map branch fills `loaded`, so a level record or a stage file ends here.
    if (loaded.stages.empty()) {
      eng::Log::Error(options.file + ": report needs a map file");
      return 2;
    }
    return RunReport(jobs, loaded, options);
  }
  return RunSolve(jobs, options);
}
