#pragma once
// The game's sounds, made by the synthesiser when first loaded (no recorded audio ships):
//
//   "Sounds/pop"        a soft pop, a ball lifting out of its tube
//   "Sounds/tock"       a soft wooden tock, a ball landing in a tube
//   "Sounds/complete"   a bright rising chime, a tube completed
//   "Sounds/confetti"   a sparkling flourish with a whoosh, confetti / a level won
//   "Sounds/music_loop" 24 s of soft pads, bass and arpeggio in C major; loops seamlessly
//   "Sounds/tap"        a light tick, a button pressed
//
// RegisterAll hands the recipes to the engine (eng::AudioClip::RegisterGenerated), so that
// AudioClip::Load finds them by name; the build also writes them into the assets
// (tools/soundgen): the music and the longer effects as Ogg Vorbis (ShipsCompressed), streamed
// while they play, the short effects as WAV. A shipped file is read in preference to making the
// sound again.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

namespace nContent {

namespace sounds {
constexpr const char* kPop = "Sounds/pop";
constexpr const char* kTock = "Sounds/tock";
constexpr const char* kComplete = "Sounds/complete";
constexpr const char* kConfetti = "Sounds/confetti";
constexpr const char* kMusicLoop = "Sounds/music_loop";
constexpr const char* kTap = "Sounds/tap";
}  // namespace sounds

class GameSounds {
 public:
  static const std::vector<std::string>& Names();
  // Makes one sound afresh (not cached); nullptr for an unknown name.
  static std::shared_ptr<eng::AudioClip> Make(const std::string& name);
  // Registers every recipe with AudioClip; with `replace` false, paths already taken are kept.
  static void RegisterAll(bool replace = false);
  // The sounds shipped as Ogg Vorbis: long enough that their decoded samples would cost
  // megabytes, so they are streamed (and always play at their own pitch). The short effects
  // ship as WAV.
  static bool ShipsCompressed(const std::string& name);
  // Writes every sound as "<dir>/<name>.wav" (for listening); false when a file failed.
  static bool WriteAll(const std::filesystem::path& dir);
};

}  // namespace nContent
