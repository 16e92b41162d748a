// The game's command line, fed as arguments split on NUL or newline. Every line is answered
// without ending the process: --help (anywhere before "--") is status 0 with the usage on
// stdout; a bad line is status 2 with one error line and the usage on stderr; an accepted line
// leaves every option in its range, and its options written back as arguments read to the same
// options.
#include <cstdint>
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

eng::CommandLine::MainAnswer Read(const std::vector<std::string>& args, game::LaunchOptions& options) {
  std::vector<const char*> argv{"tubesort"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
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

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> args = Arguments(fuzz::Text(data, size));
  game::LaunchOptions options;
  const eng::CommandLine::MainAnswer answer = Read(args, options);
  if (AsksForHelp(args)) {
    FUZZ_CHECK(answer.exitStatus == eng::CommandLine::kExitOk);
    FUZZ_CHECK(answer.out.rfind("usage: tubesort", 0) == 0 && answer.err.empty());
    return 0;
  }
  if (answer.exitStatus) {
    FUZZ_CHECK(answer.exitStatus == eng::CommandLine::kExitUsage);
    FUZZ_CHECK(answer.out.empty() && answer.err.rfind("tubesort: ", 0) == 0);
    const size_t lineEnd = answer.err.find('\n');
    FUZZ_CHECK(lineEnd != std::string::npos && lineEnd > 10);
    FUZZ_CHECK(answer.err.compare(lineEnd + 1, 15, "usage: tubesort") == 0);
    return 0;
  }
  FUZZ_CHECK(answer.out.empty() && answer.err.empty());
  CheckRanges(options);
  game::LaunchOptions again;
  const eng::CommandLine::MainAnswer rewritten = Read(Written(options), again);
  FUZZ_CHECK(!rewritten.exitStatus);
  FUZZ_CHECK(Fields(again) == Fields(options));
  return 0;
}
