// tubesort-analytics-check: reads the analytics record files the game writes (analytics.jsonl)
// and prints every line the analytics service would refuse, one fault per line:
//
//   analytics.jsonl:12: events[0]: event "level_status": parameters[1] "1st": must start with a letter
//
// then a summary. `--levels N` also requires that normal levels 1..N were played through
// (a "level_status" "_start", then a "_finish", of each), `--special-levels N` the same of
// "level_special" for N special levels (each reports the normal level it follows).
// Exit status: 0 clean, 1 faults or a file that cannot be read, 2 bad command line.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/CommandLine.h"
#include "tools/analytics/AnalyticsCheck.h"

namespace {

struct Options {
  std::vector<std::string> files;
  int levels = 0;
  int specialLevels = 0;
};

// The flags that take a value: what follows them is not a file.
constexpr const char* kValueFlags[] = {"--levels", "--special-levels"};

bool TakesValue(const std::string& arg) {
  for (const char* flag : kValueFlags)
    if (arg == flag) return true;
  return false;
}

// The command-line reader takes one positional argument: the files after the first are taken
// out here and the rest (the first file and the flags) left for it to read and check.
std::vector<std::string> TakeExtraFiles(int argc, char** argv, std::vector<std::string>& rest) {
  std::vector<std::string> extra;
  bool sawFile = false, flagsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool isFile = flagsEnded || !arg.starts_with("-");
    if (isFile && sawFile) {
      extra.push_back(arg);
      continue;
    }
    if (!flagsEnded && arg == "--") flagsEnded = true;
    sawFile = sawFile || isFile;
    rest.push_back(arg);
    if (!flagsEnded && TakesValue(arg) && i + 1 < argc) rest.push_back(argv[++i]);
  }
  return extra;
}

eng::CommandLine DeclareCommandLine(Options& options, std::string& firstFile) {
  eng::CommandLine commandLine("tubesort-analytics-check",
                               "Checks the game's analytics record files (analytics.jsonl) against the analytics\n"
                               "service's request form and naming rules.");
  commandLine.Positional("FILE...", firstFile, "record files, one collection request per line (older files first)")
      .Number("--levels", "N", options.levels,
              "also require a \"level_status\" \"_start\" and then \"_finish\" of each normal\nlevel 1..N", 0)
      .Number("--special-levels", "N", options.specialLevels,
              "also require N special levels played through: a \"level_special\" \"_start\"\nand then \"_finish\" of each", 0)
      .Note("Prints \"<file>:<line>: <field>: <why>\" per fault, then a summary.\n"
            "Exit status: 0 clean, 1 faults or a file that cannot be read, 2 bad command line.");
  return commandLine;
}

// Checks one file, printing its faults; false when it cannot be read.
bool CheckFile(const std::string& file, nAnalyticsCheck::FileReport& total) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stdout, "%s: cannot be read\n", file.c_str());
    return false;
  }
  nAnalyticsCheck::FileReport report = nAnalyticsCheck::CheckStream(in);
  for (const nAnalyticsCheck::Fault& fault : report.faults)
    std::fprintf(stdout, "%s:%zu: %s: %s\n", file.c_str(), fault.line, fault.field.c_str(), fault.why.c_str());
  total.lines += report.lines;
  total.events += report.events;
  total.faults.insert(total.faults.end(), report.faults.begin(), report.faults.end());
  total.levelEvents.insert(total.levelEvents.end(), report.levelEvents.begin(), report.levelEvents.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string firstFile;
  std::vector<std::string> rest{argv[0]};
  const std::vector<std::string> extra = TakeExtraFiles(argc, argv, rest);
  std::vector<const char*> restArgv;
  for (const std::string& arg : rest) restArgv.push_back(arg.c_str());
  if (const auto status = DeclareCommandLine(options, firstFile).ParseMain(int(restArgv.size()), restArgv.data()))
    return *status;
  options.files.push_back(firstFile);
  options.files.insert(options.files.end(), extra.begin(), extra.end());

  nAnalyticsCheck::FileReport total;
  size_t unreadable = 0;
  for (const std::string& file : options.files)
    if (!CheckFile(file, total)) ++unreadable;
  std::vector<std::string> missing = nAnalyticsCheck::MissingNormalLevels(total.levelEvents, options.levels);
  for (std::string& text : nAnalyticsCheck::MissingSpecialLevels(total.levelEvents, options.specialLevels))
    missing.push_back(std::move(text));
  for (const std::string& text : missing) std::fprintf(stdout, "required: %s\n", text.c_str());
  const size_t faults = total.faults.size() + unreadable + missing.size();
  std::fprintf(stdout, "checked %zu file(s): %zu lines, %zu events, %zu faults\n", options.files.size(), total.lines,
               total.events, faults);
  return faults == 0 ? eng::CommandLine::kExitOk : eng::CommandLine::kExitFailure;
}
