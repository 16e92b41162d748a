// Writes the game's generated sounds into an asset folder:
//   tubesort-soundgen --out <asset folder>
// The short effects are written as WAV (tens of kilobytes, read at start-up with nothing to
// decode), the music and the longer effects as Ogg Vorbis (streamed while they play). The game then loads them from
// disk instead of synthesising them (the music loop alone takes about half a second to make).
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/present/audio/AudioClip.h"
#include "gameplay/content/GameSounds.h"
#include "tools/soundgen/VorbisWriter.h"

namespace {

namespace fs = std::filesystem;

// Writes one sound in its shipped form and removes the other form, so a folder written by an
// older build never keeps a file that would be read first.
bool WriteSound(const std::string& name, const fs::path& dir) {
  const auto clip = nContent::GameSounds::Make(name);
  if (!clip) return false;
  const bool compressed = nContent::GameSounds::ShipsCompressed(name);
  const fs::path base = dir / name;
  fs::path kept = base, dropped = base;
  kept += compressed ? ".ogg" : ".wav";
  dropped += compressed ? ".wav" : ".ogg";
  std::error_code ignored;
  fs::remove(dropped, ignored);
  return compressed ? soundgen::WriteOggVorbis(*clip, kept) : clip->SaveWav(kept);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  eng::CommandLine commandLine("tubesort-soundgen", "Writes the game's generated sounds: short effects as WAV, the rest as Ogg Vorbis.");
  commandLine.Text("--out", "DIR", out, "the asset folder to write the sounds into").Required();
  if (const auto status = commandLine.ParseMain(argc, argv)) return *status;

  eng::Log::SetInfoEnabled(false);
  const fs::path dir = out;
  bool ok = true;
  for (const auto& name : nContent::GameSounds::Names()) ok = WriteSound(name, dir) && ok;
  if (!ok) {
    std::fprintf(stderr, "tubesort-soundgen: could not write every sound into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
