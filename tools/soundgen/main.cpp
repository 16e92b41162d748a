// Writes the game's generated sounds as WAV files into an asset folder:
//   tubesort-soundgen --out <asset folder>
// The game then loads them from disk at start-up instead of synthesising them (the music loop
// alone takes about half a second to make).
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "gameplay/content/GameSounds.h"

int main(int argc, char** argv) {
  std::string out;
  eng::CommandLine commandLine("tubesort-soundgen", "Writes the game's generated sounds as WAV files.");
  commandLine.Text("--out", "DIR", out, "the asset folder to write the sounds into").Required();
  if (const auto status = commandLine.ParseMain(argc, argv)) return *status;

  eng::Log::SetInfoEnabled(false);
  const std::filesystem::path dir = out;
  if (!nContent::GameSounds::WriteAll(dir)) {
    std::fprintf(stderr, "tubesort-soundgen: could not write every sound into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
