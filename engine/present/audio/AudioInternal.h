#pragma once
// Shared by the audio files only: PCM conversion and the device copy of a clip.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Mix_Chunk;

namespace eng {

// PCM of any SDL sample format to interleaved floats at the same rate, at most 2 channels
// (written to outChannels). Empty when SDL cannot convert it.
std::vector<float> ConvertPcmToFloat(const uint8_t* data, size_t bytes, uint16_t format, int channels, int rate,
                                     int& outChannels);

namespace detail {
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
