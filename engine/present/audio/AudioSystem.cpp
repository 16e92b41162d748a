/*
 * Opens the sound device on first need and plays clips on its mixer channels. Play either converts
 * a whole clip to the device's format and keeps that copy with the clip, or, for a streamed clip,
 * loops a silent block and lets an effect overwrite it with decoded samples. A play is named by a
 * channel index together with a voice id, and channelOwner_ tells whether later gain and halt
 * calls still apply to it. Each opening raises generation_, which makes copies converted for an
 * earlier device count as stale.
 */
#include "engine/present/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/present/Display.h"
#include "engine/present/audio/AudioClip.h"
#include "engine/present/audio/AudioInternal.h"

namespace eng {
namespace {

constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceChunkFrames = 1024;
// A streamed voice lives on the audio thread from the moment its effect is registered until the
// mixer calls it done (the channel halted or the device closed).
void FillStreamBlock(int /*channel*/, void* stream, int length, void* feed) {
  // A negative length is raised to 0 before the cast, since size_t would turn it into a huge
  // count.
  static_cast<detail::StreamFeed*>(feed)->Fill(static_cast<uint8_t*>(stream), size_t(std::max(length, 0)));
}

void EndStreamVoice(int /*channel*/, void* feed) { delete static_cast<detail::StreamFeed*>(feed); }

// The clip's samples converted to the device's rate, format and channel count.
std::vector<uint8_t> ToDeviceFormat(const AudioClip& clip, const AudioSystem::DeviceFormat& device) {
  // An empty vector is the failure result, and BufferFor reports it as such.
  std::vector<uint8_t> out;
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(clip.Channels()), clip.SampleRate(), device.format,
                                               Uint8(device.channels), device.frequency);
  if (!stream) return out;
  const auto& samples = clip.Samples();
  // The flush pushes out the samples the resampler holds back while waiting for more input;
  // without it the clip's tail would be missing.
  if (SDL_AudioStreamPut(stream, samples.data(), int(samples.size() * sizeof(float))) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    const int available = SDL_AudioStreamAvailable(stream);
    out.resize(size_t(std::max(available, 0)));
    const int got = SDL_AudioStreamGet(stream, out.data(), available);
    // Trims to what was really delivered; an error result of -1 becomes an empty vector.
    out.resize(size_t(std::max(got, 0)));
  }
  SDL_FreeAudioStream(stream);
  return out;
}

}  // namespace

namespace detail {
DeviceBuffer::~DeviceBuffer() { Release(); }

// Freeing a quick-loaded chunk leaves the sample bytes alone, as they belong to this buffer.
// Clearing the pointer lets Shutdown release the chunk early and the destructor run later without
// a double free.
void DeviceBuffer::Release() {
  if (chunk) Mix_FreeChunk(chunk);
  chunk = nullptr;
}
}  // namespace detail

AudioSystem& AudioSystem::Get() {
  static AudioSystem system;
  return system;
}

namespace {
// A plain bool outside the singleton, so it can still be read after the AudioSystem object has
// been destroyed.
bool gSystemAlive = false;
}

AudioSystem::AudioSystem() { gSystemAlive = true; }

AudioSystem::~AudioSystem() {
  Shutdown();
  gSystemAlive = false;
}

bool AudioSystem::Alive() { return gSystemAlive; }

uint64_t AudioSystem::NextVoiceId() {
  // Ids start at 1 because 0 in channelOwner_ means that no voice holds the channel.
  static uint64_t next = 1;
  return next++;
}

int AudioSystem::GainToDeviceVolume(float gain) {
  // NaN would pass through the clamp, so non-finite gains become 0 first; infinity is therefore
  // silent, not loudest. A gain of 0.5 gives 64, and 1.7 is clamped and gives 128.
  if (!std::isfinite(gain)) gain = 0;
  return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * kMaxDeviceVolume));
}

bool AudioSystem::EnsureOpen() {
  if (open_) return true;
  if (tried_) return false;
  // Set before the attempt, so a failed opening is not repeated, nor its warning logged, on each
  // Play. Shutdown and SetDeviceAllowed clear it.
  tried_ = true;
  bool opened = false;
  if (allowed_) {
    // Headless runs go straight to the dummy driver; a real run falls back to it.
    opened = Display::HeadlessRequested() ? TryOpen("dummy") : (TryOpen(nullptr) || TryOpen("dummy"));
  }
  if (!opened) {
    const std::string reason = allowed_ ? std::string(SDL_GetError()) : "disabled";
    Log::Warning("No audio device could be opened (" + reason + "); sounds stay silent but keep their timing");
  }
  return opened;
}

bool AudioSystem::TryOpen(const char* driver) {
  // The hint has to be in place before the subsystem starts, because SDL picks the driver at that
  // moment.
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  if (!subsystemStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemStarted_ = true;
  }
  const char* current = SDL_GetCurrentAudioDriver();
  // Covers the fallback when the subsystem already runs on another driver, for instance when the
  // default driver started but its device would not open: SDL_AudioInit then switches to the named
  // one.
  if (driver && (!current || std::strcmp(current, driver) != 0) && SDL_AudioInit(driver) != 0) return false;
  if (Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kDeviceChunkFrames) != 0) return false;

  Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; OGG is decoded when the library has it
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may grant another rate or channel count than requested, so conversions use the
  // values read back here.
  Mix_QuerySpec(&frequency, &format, &channels);
  format_ = {frequency, format, channels};
  // One block of silence: 1024 frames of 2 channels at 16 bits take 4096 bytes. Unsigned 8-bit
  // audio has its midpoint at 0x80, so zeros would not be silent there.
  silence_.assign(size_t(kDeviceChunkFrames) * size_t(channels) * size_t(SDL_AUDIO_BITSIZE(format) / 8),
                  format == AUDIO_U8 ? 0x80 : 0);
  // The chunk points into silence_ without copying, so the vector must stay unchanged until
  // Shutdown has freed the chunk.
  silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), Uint32(silence_.size()));
  const int allocated = Mix_AllocateChannels(kChannelCount);
  channelOwner_.assign(size_t(std::max(allocated, 0)), 0);
  ++generation_;
  open_ = true;
  warnedBusy_ = false;
  Log::Info(std::string("Audio device open on driver ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
  return true;
}

void AudioSystem::ReleaseBuffers() {
  // The list holds weak references, so clips that are already gone are skipped. Surviving buffers
  // keep a null chunk, which makes BufferFor rebuild them.
  for (auto& weak : buffers_)
    if (auto buffer = weak.lock()) buffer->Release();
  buffers_.clear();
}

void AudioSystem::Shutdown() {
  if (open_) {
    // Halting comes first: it ends the streamed voices, whose feeds are deleted through
    // EndStreamVoice, and stops playback from the chunks freed next. The chunks go before the
    // mixer closes.
    Mix_HaltChannel(-1);
    ReleaseBuffers();
    if (silentChunk_) Mix_FreeChunk(silentChunk_);
    silentChunk_ = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    open_ = false;
  }
  // Checked apart from open_, since the subsystem can be running although opening the device
  // failed.
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
  channelOwner_.clear();
  tried_ = false;
}

void AudioSystem::SetDeviceAllowed(bool allowed) {
  if (!allowed) Shutdown();
  allowed_ = allowed;
  tried_ = false;
}

detail::DeviceBuffer* AudioSystem::BufferFor(const AudioClip& clip) {
  auto& buffer = clip.device_;
  // A kept copy is reused only while its chunk exists and it was made for the current opening, as
  // the format may differ after a reopen.
  if (buffer && buffer->chunk && buffer->generation == generation_) return buffer.get();
  auto fresh = std::make_shared<detail::DeviceBuffer>();
  fresh->bytes = ToDeviceFormat(clip, format_);
  if (fresh->bytes.empty()) {
    Log::Error("Audio clip \"" + clip.Name() + "\" could not be converted for the device: " + SDL_GetError());
    return nullptr;
  }
  // The chunk refers to fresh->bytes directly, so the bytes must live as long as the chunk and not
  // be resized.
  fresh->chunk = Mix_QuickLoad_RAW(fresh->bytes.data(), Uint32(fresh->bytes.size()));
  if (!fresh->chunk) {
    Log::Error("Audio clip \"" + clip.Name() + "\" could not be handed to the mixer: " + Mix_GetError());
    return nullptr;
  }
  fresh->generation = generation_;
  // Drops entries of destroyed buffers so the list does not keep growing as clips come and go.
  std::erase_if(buffers_, [](const auto& weak) { return weak.expired(); });
  buffers_.push_back(fresh);
  buffer = std::move(fresh);
  return buffer.get();
}

int AudioSystem::Play(const AudioClip& clip, bool loop, float gain, uint64_t voice) {
  if (clip.Frames() == 0 || !EnsureOpen()) return -1;
  if (clip.Streamed()) return PlayStreamed(clip, loop, gain, voice);
  detail::DeviceBuffer* buffer = BufferFor(clip);
  if (!buffer) return -1;
  return PlayOnFreeChannel(buffer->chunk, loop, gain, voice);
}

int AudioSystem::PlayOnFreeChannel(Mix_Chunk* chunk, bool loop, float gain, uint64_t voice) {
  for (int channel = 0; channel < int(channelOwner_.size()); ++channel) {
    // Free means not playing, whatever the owner entry says: a finished voice leaves its id behind
    // until the next voice on that channel overwrites it.
    if (Mix_Playing(channel)) continue;
    // The volume is set before the channel starts, so no block is ever mixed too loud.
    Mix_Volume(channel, GainToDeviceVolume(gain));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
    channelOwner_[size_t(channel)] = voice;
    return channel;
  }
  if (!warnedBusy_) Log::Warning("Every audio channel is busy; further sounds are skipped until one frees");
  warnedBusy_ = true;
  return -1;
}

int AudioSystem::PlayStreamed(const AudioClip& clip, bool loop, float gain, uint64_t voice) {
  if (!silentChunk_) return -1;
  std::string reason;
  auto stream = detail::StreamFeed::Open(clip, format_.format, format_.channels, format_.frequency, loop, reason);
  if (!stream) {
    Log::Error("Audio clip \"" + clip.Name() + "\" could not be streamed: " + reason);
    return -1;
  }
  // The silent block loops for as long as the voice lasts; the source halts it when a
  // one-time play is over.
  const int channel = PlayOnFreeChannel(silentChunk_, /*loop=*/true, 0.0f, voice);
  if (channel < 0) return -1;
  // The mixer takes its own lock: the effect starts with the next block it mixes.
  const bool registered = Mix_RegisterEffect(channel, FillStreamBlock, EndStreamVoice, stream.get()) != 0;
  if (!registered) {
    Log::Error("Audio clip \"" + clip.Name() + "\" could not be streamed: " + Mix_GetError());
    // The feed still belongs to the unique_ptr here, so returning deletes it; the halt stops the
    // silent loop that would otherwise occupy the channel forever.
    Mix_HaltChannel(channel);
    channelOwner_[size_t(channel)] = 0;
    return -1;
  }
  stream.release();  // the mixer owns it now and frees it through EndStreamVoice
  Mix_Volume(channel, GainToDeviceVolume(gain));
  return channel;
}

// Guards against stale handles. If voice 7 finished on channel 3 and voice 9 then started there, a
// call for channel 3 and voice 7 fails this test and leaves voice 9 alone.
bool AudioSystem::OwnsChannel(int channel, uint64_t voice) const {
  return open_ && channel >= 0 && channel < int(channelOwner_.size()) && channelOwner_[size_t(channel)] == voice;
}

void AudioSystem::SetGain(int channel, uint64_t voice, float gain) {
  if (OwnsChannel(channel, voice)) Mix_Volume(channel, GainToDeviceVolume(gain));
}

void AudioSystem::Halt(int channel, uint64_t voice) {
  if (!OwnsChannel(channel, voice)) return;
  Mix_HaltChannel(channel);
  channelOwner_[size_t(channel)] = 0;
}

int AudioSystem::DeviceVolume(int channel, uint64_t voice) const {
  // A volume of -1 asks the mixer for the current value without changing it.
  return OwnsChannel(channel, voice) ? Mix_Volume(channel, -1) : -1;
}

}  // namespace eng
