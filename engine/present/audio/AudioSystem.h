#pragma once
// The audio device: SDL_mixer on the default driver, or on SDL's dummy driver when the game runs
// headless (see Display::HeadlessRequested). Opened on first need. When no device can be opened at all, one
// warning is logged and sources keep their logical state only (timing on the engine clock), so
// the game behaves the same with or without sound hardware.
//
// Sources own "voices" (one play of one clip); a voice may hold a mixer channel. A channel is
// only ever touched by the voice that started on it, so a channel that finished early and was
// reused by another voice is left alone. A streamed clip plays on a channel like any other: the
// channel loops a block of silence and an effect on it fills each block with the next decoded
// samples, so volume, halting and channel ownership work the same for both kinds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {

class AudioClip;

namespace detail {
struct DeviceBuffer;
}

class AudioSystem {
 public:
  static constexpr int kChannelCount = 48;
  static constexpr int kMaxDeviceVolume = 128;

  static AudioSystem& Get();
  // False once the process-wide system is gone (teardown at exit): late callers skip it.
  static bool Alive();

  // Opens the device if not tried yet; true while a device is open.
  bool EnsureOpen();
  bool HasDevice() const { return open_; }
  // Halts every channel and closes the device; the next EnsureOpen tries again.
  void Shutdown();
  // false: behave as if no device could be opened (tests of the silent path). Closes an open
  // device; true lets the next EnsureOpen try again.
  void SetDeviceAllowed(bool allowed);

  struct DeviceFormat {
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
  };
  DeviceFormat Format() const { return format_; }

  // Voices. Play answers the channel, or -1 when the clip is heard by no channel (no device,
  // every channel busy); the voice then keeps its logical timing only.
  int Play(const AudioClip& clip, bool loop, float gain, uint64_t voice);
  void SetGain(int channel, uint64_t voice, float gain);
  void Halt(int channel, uint64_t voice);
  // The channel's mixer volume (0..kMaxDeviceVolume), or -1 when the voice holds no channel.
  int DeviceVolume(int channel, uint64_t voice) const;
  static uint64_t NextVoiceId();

  static int GainToDeviceVolume(float gain);

  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem();

 private:
  AudioSystem();
  bool TryOpen(const char* driver);
  bool OwnsChannel(int channel, uint64_t voice) const;
  detail::DeviceBuffer* BufferFor(const AudioClip& clip);
  int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop, float gain, uint64_t voice);
  int PlayStreamed(const AudioClip& clip, bool loop, float gain, uint64_t voice);
  void ReleaseBuffers();

  bool open_ = false;
  bool tried_ = false;
  bool allowed_ = true;
  bool warnedBusy_ = false;
  bool subsystemStarted_ = false;
  DeviceFormat format_;
  uint64_t generation_ = 0;  // bumps each time a device opens; older buffers are rebuilt
  std::vector<uint64_t> channelOwner_;
  std::vector<std::weak_ptr<detail::DeviceBuffer>> buffers_;
  std::vector<uint8_t> silence_;  // the block a streaming channel loops
  Mix_Chunk* silentChunk_ = nullptr;
};

}  // namespace eng
