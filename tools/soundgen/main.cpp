// Writes the game's generated sounds as WAV files into an asset folder:
//   tubesort-soundgen <asset folder>
// The game then loads them from disk at start-up instead of synthesising them (the music loop
// alone takes about half a second to make).
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "gameplay/content/GameSounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tubesort-soundgen <asset folder>\n");
    return 2;
  }
  eng::Log::SetInfoEnabled(false);
  const std::filesystem::path dir = argv[1];
  if (!nContent::GameSounds::WriteAll(dir)) {
    std::fprintf(stderr, "tubesort-soundgen: could not write every sound into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
