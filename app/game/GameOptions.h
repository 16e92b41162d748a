#pragma once
// The game's own flags, declared beside the display flags the engine reads
// (--headless, --frames N, --capture FILE, --width W, --height H; see eng::AppOptions):
//   --data-dir DIR   keep the player's data in DIR (also TUBESORT_DATA_DIR)
//   --level FILE     play one level record (a JSON level record file)
//   --autoplay N     play the next N normal levels by tapping each level's recorded steps
//   --demo           show the engine's demo scene instead of the game
//   --services FILE  configure the local stand-ins of the outside services (platform/ServicesFile.h)
//   --list-notifications  print the reminders scheduled in the data folder and exit
//   --capture-build  the fixed 4 x 4 board for recording, without tutorials or in-game music
//   --dev            the developer tools: the capture keys (on by default in a TUBESORT_DEV build)
//   --capture-dir DIR  where the capture keys write their pictures (needs the developer tools)
#include <string>
#include <string_view>

namespace eng {
class CommandLine;
}

namespace game {

struct GameOptions {
  std::string dataDir;
  std::string levelFile;
  int autoplay = 0;
  bool demo = false;
  std::string servicesFile;
  bool listNotifications = false;
  bool captureBuild = false;
  bool dev = kDevBuild;
  std::string captureDir;

#ifdef TUBESORT_DEV
  static constexpr bool kDevBuild = true;
#else
  static constexpr bool kDevBuild = false;
#endif

  // Declares the game's flags on `commandLine`, filling this object when it parses.
  void AddFlags(eng::CommandLine& commandLine);
  // What is wrong with the flags taken together (one line naming the flag), or the empty text.
  std::string Problem() const;

 private:
  std::string ReadCaptureDir(std::string_view text);
};

}  // namespace game
