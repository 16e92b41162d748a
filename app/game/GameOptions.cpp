#include "app/game/GameOptions.h"

#include "engine/core/CommandLine.h"

namespace game {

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
              "print the reminders scheduled in the data folder (those the game left\nwhen it last went to the background) and exit");
}

}  // namespace game
