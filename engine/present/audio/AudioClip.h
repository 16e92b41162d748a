#pragma once
// A piece of sound: PCM samples as floats in [-1, 1], interleaved by channel (1 or 2), or a
// streamed clip: Ogg Vorbis held as its compressed bytes and decoded a block at a time while it
// plays, so music costs its file size in memory, not its decoded length, and nothing is decoded
// at load but the headers.
//
// Clips come from three places:
//   AudioClip::Load("Sounds/click")  - a resource path: "<path>.wav" (samples) or "<path>.ogg"
//                                      (streamed) in the asset folder, else a generated sound
//                                      registered under that path.
//                                      Loaded once and cached; failures are logged, nullptr.
//   AudioClip::FromSamples(...)      - samples made by code.
//   AudioClip::RegisterGenerated()   - a recipe run on the first Load of its path: how a program
//                                      gives the engine sounds it makes by code.
//
// The mixer has no pitch control, so a clip played at another pitch is resampled once per
// pitch bucket (steps of kPitchBucket) and the result kept with the clip. Streamed clips (music)
// always play at their own pitch.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace detail {
struct DeviceBuffer;
}

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr float kPitchBucket = 0.01f;
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 3.0f;

  using Generator = std::function<std::shared_ptr<AudioClip>()>;

  // A clip by resource path (see above).
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // A clip of samples made by code. Bad shapes (0 or more than 2 channels, a sample count that
  // is not a whole number of frames, a rate out of range, non-finite samples) are logged and
  // answered with nullptr.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                int sampleRate = kDefaultSampleRate);
  // A file read directly: WAV into samples, Ogg Vorbis as a streamed clip (1 or 2 channels).
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name = {});
  // A recipe that makes the clip of a resource path on its first Load. Replaces an earlier one.
  static void RegisterGenerated(std::string resourcePath, Generator generator);
  static bool IsGenerated(std::string_view resourcePath);
  // Forgets every cached clip (clips still held elsewhere stay valid).
  static void ClearCache();

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  size_t Frames() const { return Streamed() ? streamFrames_ : channels_ ? samples_.size() / size_t(channels_) : 0; }
  float Length() const { return sampleRate_ ? float(double(Frames()) / sampleRate_) : 0.0f; }
  // Empty for a streamed clip (see DecodedSamples).
  const std::vector<float>& Samples() const { return samples_; }
  float Sample(size_t frame, int channel) const { return samples_[frame * size_t(channels_) + size_t(channel)]; }

  bool Streamed() const { return encoded_ != nullptr; }
  // The compressed bytes of a streamed clip; null otherwise.
  const std::shared_ptr<const std::vector<uint8_t>>& Encoded() const { return encoded_; }
  // Every sample as floats: the samples themselves, or a streamed clip decoded whole (for
  // checks and analysis; playing never needs it).
  std::vector<float> DecodedSamples() const;

  // The clip as heard at `pitch` (clamped to [kMinPitch, kMaxPitch]): played `pitch` times
  // faster, so its length is Length() / pitch. Pitch 1 is the clip itself.
  std::shared_ptr<const AudioClip> AtPitch(float pitch) const;
  // The pitch a request is played at: clamped, and rounded to the bucket step.
  static float QuantizePitch(float pitch);
  size_t CachedPitchCount() const;

  // 16-bit PCM WAV of DecodedSamples(); false (logged) when the file cannot be written.
  bool SaveWav(const std::filesystem::path& file) const;

 private:
  friend class AudioSystem;
  AudioClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate);
  static std::shared_ptr<AudioClip> LoadVorbis(const std::filesystem::path& file, std::string name);

  std::string name_;
  std::vector<float> samples_;
  int channels_ = 1;
  int sampleRate_ = kDefaultSampleRate;
  std::shared_ptr<const std::vector<uint8_t>> encoded_;  // streamed clips only
  size_t streamFrames_ = 0;

  mutable std::map<int, std::shared_ptr<const AudioClip>> pitched_;  // by bucket index
  // The samples in the open device's format; made on first play.
  mutable std::shared_ptr<detail::DeviceBuffer> device_;
};

}  // namespace eng
