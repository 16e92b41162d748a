#pragma once
// Reads Ogg Vorbis from bytes held in memory (libvorbisfile), a block at a time: how a streamed
// clip is played without ever holding its decoded samples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::detail {

class VorbisDecoder {
 public:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

  // Nullptr (with the reason in `error`) when the bytes are not an Ogg Vorbis stream.
  static std::unique_ptr<VorbisDecoder> Open(Bytes bytes, std::string& error);
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  size_t Frames() const { return frames_; }

  // Up to `maxFrames` frames of interleaved native-endian 16-bit samples into `out`: the frames
  // read, 0 at the end, -1 when the stream is damaged.
  long Read(int16_t* out, size_t maxFrames);
  // Back to the first frame; false when the stream cannot seek.
  bool Rewind();

 private:
  struct State;
  explicit VorbisDecoder(Bytes bytes);

  Bytes bytes_;
  size_t position_ = 0;
  std::unique_ptr<State> state_;
  int channels_ = 0;
  int sampleRate_ = 0;
  size_t frames_ = 0;
};

}  // namespace eng::detail
