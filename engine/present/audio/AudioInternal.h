#pragma once
// Shared by the audio files only: PCM conversion and the device copy of a clip.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _SDL_AudioStream;

namespace eng {

// PCM of any SDL sample format to interleaved floats at the same rate, at most 2 channels
// (written to outChannels). Empty when SDL cannot convert it.
std::vector<float> ConvertPcmToFloat(const uint8_t* data, size_t bytes, uint16_t format, int channels, int rate,
                                     int& outChannels);

class AudioClip;

namespace detail {

class VorbisDecoder;

// One play of a streamed clip: decodes the clip a block at a time and converts it to the
// device's format, as the mixer asks for it. Looping wraps to the first frame; past the end of
// a clip that does not loop it gives silence.
class StreamFeed {
 public:
  static constexpr size_t kBlockFrames = 2048;
  // Nullptr, with the reason, when the clip is not streamed, is damaged or cannot be converted.
  static std::unique_ptr<StreamFeed> Open(const AudioClip& clip, uint16_t format, int channels, int frequency,
                                          bool loop, std::string& error);
  ~StreamFeed();
  StreamFeed(const StreamFeed&) = delete;
  StreamFeed& operator=(const StreamFeed&) = delete;

  // Fills `length` bytes of device samples.
  void Fill(uint8_t* out, size_t length);
  bool Ended() const { return ended_; }

 private:
  StreamFeed() = default;
  bool DecodeMore();

  std::unique_ptr<VorbisDecoder> decoder_;
  _SDL_AudioStream* convert_ = nullptr;
  std::vector<int16_t> block_;
  bool loop_ = false;
  bool ended_ = false;
  uint8_t silence_ = 0;
};

// A clip's samples in the open device's format, and the mixer chunk that plays them.
struct DeviceBuffer {
  std::vector<uint8_t> bytes;
  Mix_Chunk* chunk = nullptr;
  uint64_t generation = 0;
  DeviceBuffer() = default;
  DeviceBuffer(const DeviceBuffer&) = delete;
  DeviceBuffer& operator=(const DeviceBuffer&) = delete;
  ~DeviceBuffer();
  void Release();  // halts the channels playing it and frees the chunk
};
}  // namespace detail

}  // namespace eng
