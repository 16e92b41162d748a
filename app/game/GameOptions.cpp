/*
 * Binds the game's flags to the fields of GameOptions, so that parsing fills the object directly.
 * A value is checked while its flag is read, but a rule between flags waits for Problem, after
 * parsing, so the order of flags on the command line does not matter.
 */
#include "app/game/GameOptions.h"

#include <filesystem>
#include <system_error>

#include "engine/core/CommandLine.h"

namespace game {

// The capture folder's reader holds `this`, so the object must stay where it is until parsing
// ends.
void GameOptions::AddFlags(eng::CommandLine& commandLine) {
  commandLine
      .Text("--data-dir", "DIR", dataDir,
            "keep the player's progress and settings in DIR\n(also TUBESORT_DATA_DIR; default ~/.local/share/tubesort)")
      .Text("--level", "FILE", levelFile, "play one level record from a JSON file")
      .Number("--autoplay", "N", autoplay,
              "play the next N normal levels by tapping their recorded steps;\nexit status 0 only when every level was won",
              1)
      .Switch("--demo", demo, "show the engine's demo scene instead of the game")
      .Text("--services", "FILE", servicesFile,
            "configure the local stand-ins of the outside services from a JSON file\n(network check, location, analytics, attribution; see platform/README.md)")
      .Switch("--list-notifications", listNotifications,
              "print the reminders scheduled in the data folder (those the game left\nwhen it last went to the background) and exit")
      .Switch("--capture-build", captureBuild, "the capture build: a fixed 4 x 4 board for recording,\nno tutorials, no in-game music")
      .Switch("--dev", dev,
              "developer tools: the C key captures levels 1 to 10, the S key screenshots\nlevels 501 to 1000 (the player's level is kept)")
      .Value("--capture-dir", "DIR", "where the capture keys write their pictures (with --dev;\ndefault: Capture in the data folder)",
             [this](std::string_view text) { return ReadCaptureDir(text); });
}

// Returns the error text; an empty text accepts the value, and only then is captureDir set.
std::string GameOptions::ReadCaptureDir(std::string_view text) {
  if (text.empty()) return "must not be empty";
  std::error_code error;
  const std::filesystem::path folder{std::string(text)};
  // A folder that does not exist yet is accepted. The error_code overloads report a failed lookup
  // as false instead of throwing.
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
    return std::string(text) + " is not a folder";
  captureDir = std::string(text);
  return {};
}

std::string GameOptions::Problem() const {
  // `dev` starts as kDevBuild, so a TUBESORT_DEV build takes --capture-dir without --dev.
  if (!captureDir.empty() && !dev) return "--capture-dir: the capture tools need --dev";
  return {};
}

}  // namespace game
