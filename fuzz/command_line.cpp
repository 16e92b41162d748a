// The game's command line, fed as arguments split on NUL or newline. Every line is answered
// without ending the process: --help (anywhere before "--") is status 0 with the usage on
// stdout; a bad line is status 2 with one error line naming what is at fault and the usage on
// stderr; an accepted line leaves every option in its range, and its options written back as
// arguments read to the same options. The same line also goes to a tool's command line, which
// has the kinds of declaration the game's lacks (a sub-command, a positional argument, a
// required flag, unsigned and floating-point numbers).
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "app/game/GameCommandLine.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::vector<std::string> Arguments(std::string_view text) {
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\0' && text[i] != '\n') continue;
    args.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  if (!args.empty() && args.back().empty()) args.pop_back();  // a closing newline ends the line
  return args;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// Whether the error line names one of the arguments (a flag by its name), or says what is missing.
bool NamesTheFault(const std::string& line, const std::vector<std::string>& args) {
  if (line.rfind("missing ", 0) == 0) return true;
  for (const std::string& arg : args) {
    const std::string name = arg.starts_with("-") ? arg.substr(0, arg.find('=')) : arg;
    if (name.empty() ? line.find("\"\"") != std::string::npos : line.find(name) != std::string::npos) return true;
  }
  return false;
}

// The answer's texts and status fit the line: help, a refusal, or a run that prints nothing.
// True when the line is accepted.
bool CheckAnswer(const eng::CommandLine::MainAnswer& answer, const std::vector<std::string>& args,
                 const std::string& program) {
  const std::string usage = "usage: " + program;
  if (AsksForHelp(args)) {
    FUZZ_CHECK(answer.exitStatus == eng::CommandLine::kExitOk);
    FUZZ_CHECK(answer.out.rfind(usage, 0) == 0 && answer.err.empty());
    return false;
  }
  if (answer.exitStatus) {
    FUZZ_CHECK(answer.exitStatus == eng::CommandLine::kExitUsage);
    FUZZ_CHECK(answer.out.empty() && answer.err.rfind(program + ": ", 0) == 0);
    const size_t lineEnd = answer.err.find('\n');
    FUZZ_CHECK(lineEnd != std::string::npos && lineEnd > program.size() + 2);
    FUZZ_CHECK(NamesTheFault(answer.err.substr(program.size() + 2, lineEnd - program.size() - 2), args));
    FUZZ_CHECK(answer.err.compare(lineEnd + 1, usage.size(), usage) == 0);
    return false;
  }
  FUZZ_CHECK(answer.out.empty() && answer.err.empty());
  return true;
}

std::vector<const char*> Argv(const char* program, const std::vector<std::string>& args) {
  std::vector<const char*> argv{program};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return argv;
}

eng::CommandLine::MainAnswer Read(const std::vector<std::string>& args, game::LaunchOptions& options) {
  const std::vector<const char*> argv = Argv("tubesort", args);
  return game::ReadGameCommandLine(int(argv.size()), argv.data(), options);
}

std::vector<std::string> Written(const game::LaunchOptions& options) {
  const eng::AppOptions& app = options.app;
  const game::GameOptions& game = options.game;
  std::vector<std::string> args;
  const auto value = [&args](const char* flag, const std::string& text) {
    if (!text.empty()) args.push_back(std::string(flag) + "=" + text);
  };
  const auto number = [&args](const char* flag, long long n, long long least) {
    if (n >= least) args.push_back(std::string(flag) + "=" + std::to_string(n));
  };
  const auto on = [&args](const char* flag, bool set) {
    if (set) args.emplace_back(flag);
  };
  on("--headless", app.display.headless);
  number("--frames", app.frames, 1);
  value("--capture", app.capturePath);
  on("--fixed-step", app.fixedStep);
  number("--seed", app.seed, 0);
  number("--width", app.display.width, 1);
  number("--height", app.display.height, 1);
  value("--data-dir", game.dataDir);
  value("--level", game.levelFile);
  number("--autoplay", game.autoplay, 1);
  on("--demo", game.demo);
  value("--services", game.servicesFile);
  on("--list-notifications", game.listNotifications);
  on("--capture-build", game.captureBuild);
  on("--dev", game.dev);
  value("--capture-dir", game.captureDir);
  return args;
}

auto Fields(const game::LaunchOptions& options) {
  const eng::AppOptions& app = options.app;
  const game::GameOptions& game = options.game;
  return std::tie(app.display.headless, app.frames, app.capturePath, app.fixedStep, app.seed, app.display.width,
                  app.display.height, game.dataDir, game.levelFile, game.autoplay, game.demo, game.servicesFile,
                  game.listNotifications, game.captureBuild, game.dev, game.captureDir);
}

void CheckRanges(const game::LaunchOptions& options) {
  FUZZ_CHECK(options.app.frames == -1 || options.app.frames >= 1);
  FUZZ_CHECK(options.app.seed == -1 || (options.app.seed >= 0 && options.app.seed <= int64_t(UINT32_MAX)));
  FUZZ_CHECK(options.app.display.width >= 1 && options.app.display.height >= 1);
  FUZZ_CHECK(options.game.autoplay >= 0);
  FUZZ_CHECK(options.game.captureDir.empty() || options.game.dev);
}

// ---------------------------------------------------------------- a tool's command line

struct ToolOptions {
  std::string command;
  std::string file;
  std::string out;
  bool fast = false;
  int width = 540;
  unsigned jobs = 1;
  uint64_t seed = 0;
  double seconds = 1;

  friend bool operator==(const ToolOptions&, const ToolOptions&) = default;
};

eng::CommandLine ToolLine(ToolOptions& options) {
  eng::CommandLine line("tool", "a tool");
  line.Choice("COMMAND", options.command, {"solve", "report"}, "what to do")
      .Positional("FILE", options.file, "the input")
      .Text("--out", "DIR", options.out, "where to write")
      .Required()
      .Switch("--fast", options.fast, "skip the checks")
      .Number("--width", "W", options.width, "picture width", 1)
      .Number("--jobs", "N", options.jobs, "parallel jobs")
      .Number("--seed", "N", options.seed, "the seed")
      .Number("--seconds", "S", options.seconds, "time limit", 0.0, 60.0);
  return line;
}

std::vector<std::string> Written(const ToolOptions& options) {
  char seconds[40];
  std::snprintf(seconds, sizeof seconds, "%.17g", options.seconds);
  std::vector<std::string> args{"--out=" + options.out, "--width=" + std::to_string(options.width),
                                "--jobs=" + std::to_string(options.jobs), "--seed=" + std::to_string(options.seed),
                                std::string("--seconds=") + seconds};
  if (options.fast) args.emplace_back("--fast");
  args.insert(args.end(), {"--", options.command, options.file});
  return args;
}

void CheckToolLine(const std::vector<std::string>& args) {
  ToolOptions options;
  const std::vector<const char*> argv = Argv("tool", args);
  if (!CheckAnswer(ToolLine(options).AnswerMain(int(argv.size()), argv.data()), args, "tool")) return;
  FUZZ_CHECK(options.command == "solve" || options.command == "report");
  FUZZ_CHECK(!options.out.empty() && options.width >= 1 && options.seconds >= 0 && options.seconds <= 60);
  ToolOptions again;
  const std::vector<std::string> written = Written(options);
  FUZZ_CHECK(ToolLine(again).Parse(written).outcome == eng::CommandLine::Outcome::Run);
  FUZZ_CHECK(again == options);
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> args = Arguments(fuzz::Text(data, size));
  CheckToolLine(args);
  game::LaunchOptions options;
  if (!CheckAnswer(Read(args, options), args, "tubesort")) return 0;
  CheckRanges(options);
  game::LaunchOptions again;
  const eng::CommandLine::MainAnswer rewritten = Read(Written(options), again);
  FUZZ_CHECK(!rewritten.exitStatus);
  FUZZ_CHECK(Fields(again) == Fields(options));
  return 0;
}
