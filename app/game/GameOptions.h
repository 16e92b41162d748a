#pragma once
// The game's own command line, on top of the display flags the engine reads
// (--headless, --frames N, --capture FILE, --width W, --height H):
//   --data-dir DIR   keep the player's data in DIR (also TUBESORT_DATA_DIR)
//   --level FILE     play one level record (a JSON level record file)
//   --autoplay N     play the next N normal levels by tapping each level's recorded steps
//   --demo           show the engine's demo scene instead of the game
#include <optional>
#include <string>

namespace game {

struct GameOptions {
  std::string dataDir;
  std::string levelFile;
  int autoplay = 0;
  bool demo = false;
  bool valid = true;
  std::string error;

  static GameOptions FromArgs(int argc, char** argv);
};

}  // namespace game
