/*
 * Turns sound files and generated samples into clips, and derives pitched copies, decoded samples
 * and WAV files from them. A request by path tries the cache, then the asset folder, then the
 * registered recipes, and a successful result is cached. WAV data passes through SDL into floats
 * and is checked on the way into a clip; Ogg Vorbis bytes stay compressed, and a decoder is opened
 * on them when samples are wanted. The cache, the recipes and each clip's pitched copies are
 * shared state without a lock, so callers must not use them from several threads at once.
 */
#include "engine/present/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/present/audio/AudioInternal.h"
#include "engine/present/audio/AudioSystem.h"
#include "engine/present/audio/VorbisDecoder.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;

// Built on first use, so a call made during another file's static initialisation still finds a
// live map. The transparent comparator lets Load search by string_view without making a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

std::map<std::string, AudioClip::Generator, std::less<>>& Generators() {
  static std::map<std::string, AudioClip::Generator, std::less<>> generators;
  return generators;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

std::string LowerExtension(const fs::path& file) {
  std::string ext = file.extension().string();
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// The file a resource path names: the bare path when it carries a sound extension, else the
// path with ".wav" or ".ogg".
std::optional<fs::path> FindSoundFile(std::string_view resourcePath) {
  const fs::path base = Paths::AssetDir() / fs::path(std::string(resourcePath));
  const std::string ext = LowerExtension(base);
  if ((ext == ".wav" || ext == ".ogg") && IsFile(base)) return base;
  for (const char* candidate : {".wav", ".ogg"}) {
    fs::path file = base;
    // Appends rather than replaces, so "step.1" becomes "step.1.wav" and keeps its dot. With both
    // files present the .wav wins, being tried first.
    file += candidate;
    if (IsFile(file)) return file;
  }
  return std::nullopt;
}

// Cubic (Catmull-Rom) read of one channel at a fractional frame, edges held.
float ReadCubic(const std::vector<float>& samples, int channels, size_t frames, int channel, double position) {
  // Frames outside the clip repeat the first or last one. There must be at least one frame, or the
  // clamp bounds cross; AtPitch returns early for empty clips.
  const auto at = [&](long frame) {
    frame = std::clamp(frame, 0L, long(frames) - 1);
    return samples[size_t(frame) * size_t(channels) + size_t(channel)];
  };
  const long i = long(std::floor(position));
  const float t = float(position - double(i));
  const float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  // Passes exactly through p1 at t = 0 and p2 at t = 1, but can overshoot between them: 0, 1, 1, 0
  // at t = 0.5 gives 1.125. Resampled clips may therefore leave [-1, 1].
  return p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

// Shifting puts the low byte first on any host: 0x1234 in two bytes is written as 34 12.
void WriteLE(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<float> ConvertPcmToFloat(const uint8_t* data, size_t bytes, uint16_t format, int channels, int rate,
                                     int& outChannels) {
  // Sources with more than two channels are mixed down to stereo by the stream; the rate is the
  // same on both sides, so no resampling happens.
  outChannels = std::min(channels, 2);
  std::vector<float> out;
  SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_F32SYS, Uint8(outChannels), rate);
  if (!stream) return out;
  // The flush tells the stream that no more input follows, so samples it holds back are counted by
  // the size query below.
  if (SDL_AudioStreamPut(stream, data, int(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
    const int available = SDL_AudioStreamAvailable(stream);
    out.resize(size_t(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, out.data(), available);
    out.resize(got > 0 ? size_t(got) / sizeof(float) : 0);
  }
  SDL_FreeAudioStream(stream);
  // Drops an incomplete last frame, since FromSamples rejects one: 7 stereo samples become 6.
  out.resize(out.size() - out.size() % size_t(outChannels));
  return out;
}

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(interleaved)), channels_(channels), sampleRate_(sampleRate) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int sampleRate) {
  // Must come before the frame check, which divides by the channel count.
  if (channels < 1 || channels > 2) {
    Log::Error("Audio clip " + Quoted(name) + ": " + std::to_string(channels) + " channels (1 or 2 expected)");
    return nullptr;
  }
  if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
    Log::Error("Audio clip " + Quoted(name) + ": sample rate " + std::to_string(sampleRate) + " out of range");
    return nullptr;
  }
  // An empty sample list passes this and the finite check, giving a valid clip of 0 frames.
  if (interleaved.size() % size_t(channels) != 0) {
    Log::Error("Audio clip " + Quoted(name) + ": sample count is not a whole number of frames");
    return nullptr;
  }
  if (!std::all_of(interleaved.begin(), interleaved.end(), [](float s) { return std::isfinite(s); })) {
    Log::Error("Audio clip " + Quoted(name) + ": samples are not all finite");
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it. Shared ownership is required,
  // because AtPitch calls shared_from_this.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(interleaved), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadVorbis(const fs::path& file, std::string name) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  {
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // On failure file_size returns the largest possible value, so the error has to be tested
    // before resizing. A read that comes up short sets the stream's fail state and is caught by
    // the next check.
    if (in && !error) {
      bytes->resize(size_t(size));
      in.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(bytes->size()));
    }
    if (!in || error) {
      Log::Error("Audio clip " + Quoted(name) + " could not be read: the file cannot be opened");
      return nullptr;
    }
  }
  std::string reason;
  // Opened here only to validate the data and learn its shape; the decoder is dropped on return,
  // and playback or DecodedSamples opens its own.
  const auto decoder = detail::VorbisDecoder::Open(bytes, reason);
  if (!decoder) {
    Log::Error("Audio clip " + Quoted(name) + " could not be read: " + reason);
    return nullptr;
  }
  if (decoder->Channels() < 1 || decoder->Channels() > 2 || decoder->SampleRate() < kMinSampleRate ||
      decoder->SampleRate() > kMaxSampleRate) {
    Log::Error("Audio clip " + Quoted(name) + ": " + std::to_string(decoder->Channels()) + " channels at " +
               std::to_string(decoder->SampleRate()) + " Hz (1 or 2 channels expected)");
    return nullptr;
  }
  // This path bypasses FromSamples, hence the channel and rate checks above. The sample list stays
  // empty, and setting encoded_ is what makes Streamed() true.
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), {}, decoder->Channels(), decoder->SampleRate()));
  clip->encoded_ = std::move(bytes);
  clip->streamFrames_ = decoder->Frames();
  return clip;
}

std::vector<float> AudioClip::DecodedSamples() const {
  if (!Streamed()) return samples_;
  std::string reason;
  const auto decoder = detail::VorbisDecoder::Open(encoded_, reason);
  if (!decoder) return {};
  std::vector<int16_t> block(4096 * size_t(channels_));
  std::vector<float> out;
  out.reserve(streamFrames_ * size_t(channels_));
  // Read counts frames, not samples, so the block holds 4096 times the channel count. Zero or a
  // negative result ends the loop, keeping what was decoded so far. Dividing by 32768 maps -32768
  // to exactly -1 and 32767 to just under 1.
  for (long frames; (frames = decoder->Read(block.data(), 4096)) > 0;)
    for (size_t i = 0; i < size_t(frames) * size_t(channels_); ++i) out.push_back(float(block[i]) / 32768.0f);
  return out;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const fs::path& file, std::string name) {
  if (name.empty()) name = file.filename().string();
  if (LowerExtension(file) == ".ogg") return LoadVorbis(file, std::move(name));
  if (LowerExtension(file) != ".wav") {
    Log::Error("Audio clip " + Quoted(name) + ": only WAV and Ogg Vorbis files are read");
    return nullptr;
  }
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &format, &buffer, &length)) {
    Log::Error("Audio clip " + Quoted(name) + " could not be read: " + SDL_GetError());
    return nullptr;
  }
  int channels = 0;
  std::vector<float> samples = ConvertPcmToFloat(buffer, length, format.format, format.channels, format.freq, channels);
  // SDL owns this buffer, and the conversion has already copied out of it, so it can go before the
  // result is checked.
  SDL_FreeWAV(buffer);
  // Empty output counts as failure only when there was input; a WAV without data goes on to become
  // a clip of 0 frames.
  if (samples.empty() && length > 0) {
    Log::Error("Audio clip " + Quoted(name) + " could not be converted: " + SDL_GetError());
    return nullptr;
  }
  return FromSamples(std::move(name), std::move(samples), channels, format.freq);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  // The key is the path exactly as given, so "click" and "click.wav" are cached as separate clips
  // even when they name the same file.
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;

  // A shipped file wins over the recipe of the same name: reading a clip is far cheaper than
  // synthesising it, and a program may ship its generated sounds written out as files.
  std::shared_ptr<AudioClip> clip;
  // A refused path never reaches the disk, but it can still match a recipe below, since recipe
  // names are only map keys.
  const bool safe = Resources::IsSafePath(resourcePath);
  const auto file = safe ? FindSoundFile(resourcePath) : std::nullopt;
  if (file) clip = LoadFile(*file, std::string(resourcePath));
  // Also reached when a file was found but failed to load, so a recipe can stand in for a damaged
  // file.
  if (!clip) {
    if (auto gen = Generators().find(resourcePath); gen != Generators().end()) {
      // Calling an empty std::function would throw, so an empty recipe is treated as one that
      // failed.
      clip = gen->second ? gen->second() : nullptr;
      if (!clip) Log::Error("Generated audio clip " + Quoted(resourcePath) + " could not be made");
    } else if (!safe) {
      Log::Error("Refused audio clip path " + Quoted(resourcePath) + ": it must stay inside the asset folder");
    } else if (!file) {
      Log::Error("Audio clip not found: " + Quoted(resourcePath));
    }
  }
  // Failures are not cached: the next Load of the path tries again and logs again.
  if (clip) cache.emplace(std::string(resourcePath), clip);
  return clip;
}

void AudioClip::RegisterGenerated(std::string resourcePath, Generator generator) {
  // A clip cached under this path would hide the new recipe. The erase comes first because the
  // next line moves the path away.
  Cache().erase(resourcePath);
  Generators()[std::move(resourcePath)] = std::move(generator);
}

bool AudioClip::IsGenerated(std::string_view resourcePath) {
  return Generators().count(resourcePath) > 0;
}

// Recipes stay registered, so a later Load can run them again.
void AudioClip::ClearCache() { Cache().clear(); }

float AudioClip::QuantizePitch(float pitch) {
  // Tested before the clamp because NaN would pass through it. A pitch of 1.237 then rounds to
  // bucket 124, or 1.24.
  if (!std::isfinite(pitch)) pitch = 1;
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  return std::round(pitch / kPitchBucket) * kPitchBucket;
}

std::shared_ptr<const AudioClip> AudioClip::AtPitch(float pitch) const {
  // An integer key avoids cache misses from float rounding. lround is needed because dividing by
  // 0.01f need not give a whole number.
  const int bucket = int(std::lround(QuantizePitch(pitch) / kPitchBucket));
  const int unity = int(std::lround(1.0f / kPitchBucket));
  // Streamed clips have no samples to read here, and ReadCubic needs at least one frame.
  if (bucket == unity || Frames() == 0 || Streamed()) return shared_from_this();
  if (auto it = pitched_.find(bucket); it != pitched_.end()) return it->second;

  // Source frames advanced per output frame. As 0.01f lies slightly below 0.01, bucket 200 gives a
  // step just under 2, and 1000 frames round up to 501.
  const double step = double(bucket) * kPitchBucket;
  const size_t frames = Frames();
  const size_t outFrames = std::max<size_t>(1, size_t(std::ceil(double(frames) / step)));
  std::vector<float> out(outFrames * size_t(channels_));
  for (size_t i = 0; i < outFrames; ++i)
    for (int c = 0; c < channels_; ++c)
      out[i * size_t(channels_) + size_t(c)] = ReadCubic(samples_, channels_, frames, c, double(i) * step);

  // The sample rate is unchanged, so the new frame count alone alters the length and the pitch.
  std::shared_ptr<const AudioClip> clip(new AudioClip(name_ + "@" + std::to_string(bucket), std::move(out), channels_, sampleRate_));
  pitched_.emplace(bucket, clip);
  return clip;
}

size_t AudioClip::CachedPitchCount() const { return pitched_.size(); }

bool AudioClip::SaveWav(const fs::path& file) const {
  std::error_code error;
  // The error is ignored on purpose: if the folder is missing, opening the file fails and is
  // logged below.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary);
  if (!out) {
    Log::Error("Audio clip " + Quoted(name_) + " could not be written to " + Quoted(file.string()));
    return false;
  }
  const std::vector<float> samples = DecodedSamples();
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // The 36 bytes that follow this field besides the data: 4 for "WAVE", 24 for the format chunk
  // with its header, 8 for the data header.
  WriteLE(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  WriteLE(out, 16, 4);                                   // format chunk size
  WriteLE(out, 1, 2);                                    // PCM
  WriteLE(out, uint32_t(channels_), 2);
  WriteLE(out, uint32_t(sampleRate_), 4);
  WriteLE(out, uint32_t(sampleRate_ * channels_ * 2), 4);  // bytes per second
  WriteLE(out, uint32_t(channels_ * 2), 2);                // bytes per frame
  WriteLE(out, 16, 2);                                   // bits per sample
  out.write("data", 4);
  WriteLE(out, dataBytes, 4);
  for (float s : samples) {
    // Clamping first keeps overshoot from wrapping: 1.125 would scale to 36863, beyond 16 bits,
    // but is written as 32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    WriteLE(out, uint32_t(uint16_t(int16_t(v))), 2);
  }
  if (!out) {
    Log::Error("Audio clip " + Quoted(name_) + " could not be written to " + Quoted(file.string()));
    return false;
  }
  return true;
}

}  // namespace eng
