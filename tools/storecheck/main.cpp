// tubesort-store-check: checks a player's data folder as a killed game left it (see
// StoreCheck.h) and prints a JSON report on one line; each fault also goes to stderr as
// "<check>: <fault>". `--previous FILE` names the report of the check before, `--wheel-coins N`
// reckons the balance as autoplay earns it.
// Exit status: 0 every check passed, 1 a check failed, 2 bad command line or --previous file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "tools/storecheck/StoreCheck.h"

namespace {

struct Arguments {
  std::string folder;
  std::string previous;
  int wheelCoins = 0;
};

eng::CommandLine DeclareCommandLine(Arguments& arguments) {
  eng::CommandLine commandLine(
      "tubesort-store-check",
      "Checks a player's data folder as a killed game left it: the settings store and the binary\n"
      "store are whole, every stored value reads, nothing was moved aside as damaged, and the\n"
      "level and the coins add up. The folder is only read.");
  commandLine.Positional("DIR", arguments.folder, "the data folder")
      .Text("--previous", "FILE", arguments.previous,
            "the report of the check before: the level and the balance must not have gone\n"
            "back, the binary store must keep its first-open moment")
      .Number("--wheel-coins", "N", arguments.wheelCoins,
              "the coins a coin-wheel reward pays when every wheel is answered without an ad\n"
              "and nothing is bought (autoplay): the balance must be the balance of the check\n"
              "before (or the starting balance) plus N per coin reward handed out since",
              0)
      .Note("Prints the report as one JSON line, and \"<check>: <fault>\" on stderr per fault.\n"
            "Exit status: 0 every check passed, 1 a check failed, 2 bad command line or --previous file.");
  return commandLine;
}

std::optional<nStoreCheck::Figures> ReadPrevious(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tubesort-store-check: --previous %s cannot be read\n", file.c_str());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto figures = nStoreCheck::ReadFigures(text.str(), error);
  if (!figures) std::fprintf(stderr, "tubesort-store-check: --previous %s: %s\n", file.c_str(), error.c_str());
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (const auto status = DeclareCommandLine(arguments).ParseMain(argc, argv)) return *status;
  nStoreCheck::Options options;
  options.folder = arguments.folder;
  options.wheelCoins = arguments.wheelCoins;
  if (!arguments.previous.empty()) {
    options.previous = ReadPrevious(arguments.previous);
    if (!options.previous) return eng::CommandLine::kExitUsage;
  }
  eng::Log::SetInfoEnabled(false);  // the stores' own warnings and errors still show
  const nStoreCheck::Report report = nStoreCheck::CheckFolder(options);
  std::printf("%s\n", nStoreCheck::ToJson(report).c_str());
  for (const nStoreCheck::CheckResult& check : report.checks)
    for (const std::string& fault : check.faults) std::fprintf(stderr, "%s: %s\n", check.name.c_str(), fault.c_str());
  return report.Passed() ? eng::CommandLine::kExitOk : eng::CommandLine::kExitFailure;
}
