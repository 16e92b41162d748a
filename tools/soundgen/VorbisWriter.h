#pragma once
// Writes a clip as an Ogg Vorbis file (libvorbisenc): how the build ships the music compressed.
#include <filesystem>

namespace eng {
class AudioClip;
}

namespace soundgen {

// Variable bit rate at libvorbis quality 0.4 (about 128 kbit/s for stereo at 44.1 kHz); the
// stream is numbered the same every run, so the same clip always gives the same file. False
// (logged) when the clip cannot be encoded or the file cannot be written.
bool WriteOggVorbis(const eng::AudioClip& clip, const std::filesystem::path& file, float quality = 0.4f);

}  // namespace soundgen
