/*
 * Decodes Ogg Vorbis held in memory and feeds it to the mixer in the device's format.
 * StreamFeed::Open pairs a decoder with an SDL converter; from then on Fill pulls converted bytes
 * and calls DecodeMore when the converter runs dry. The decoder reads the encoded bytes through
 * callbacks that move its own position_, so each decoder has an independent place in the data.
 * Failures while opening come back as a null pointer and a reason, whereas failures during
 * playback end in silence.
 */
#include "engine/present/audio/VorbisDecoder.h"

#include "engine/present/audio/AudioClip.h"
#include "engine/present/audio/AudioInternal.h"

#include <vorbis/vorbisfile.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace eng::detail {

struct VorbisDecoder::State {
  OggVorbis_File file{};
  // Tells the destructor whether file was opened and so needs ov_clear.
  bool open = false;
};

namespace {

constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

std::string OpenError(int code) {
  switch (code) {
    case OV_EREAD: return "the data could not be read";
    case OV_ENOTVORBIS: return "not Ogg Vorbis data";
    case OV_EVERSION: return "an unsupported Vorbis version";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    default: return "damaged Ogg data (error " + std::to_string(code) + ")";
  }
}

}  // namespace

VorbisDecoder::VorbisDecoder(Bytes bytes) : bytes_(std::move(bytes)), state_(std::make_unique<State>()) {}

VorbisDecoder::~VorbisDecoder() {
  if (state_->open) ov_clear(&state_->file);
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(Bytes bytes, std::string& error) {
  if (!bytes || bytes->empty()) {
    error = "the file is empty";
    return nullptr;
  }
  std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder(std::move(bytes)));
  ov_callbacks callbacks{};
  // Follows fread: it copies whole items and returns their count, with 0 at the end. Dividing the
  // remaining bytes by size avoids a product that could overflow.
  callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
    auto* self = static_cast<VorbisDecoder*>(source);
    if (size == 0) return 0;
    const size_t left = self->bytes_->size() - self->position_;
    const size_t items = std::min(count, left / size);
    std::memcpy(out, self->bytes_->data() + self->position_, items * size);
    self->position_ += items * size;
    return items;
  };
  callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
    auto* self = static_cast<VorbisDecoder*>(source);
    const auto size = ogg_int64_t(self->bytes_->size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(self->position_) : size;
    const ogg_int64_t target = base + offset;
    // The position just past the last byte is allowed, since the library seeks to the end to find
    // the stream's length. A refused seek leaves the position unchanged.
    if (target < 0 || target > size) return -1;
    self->position_ = size_t(target);
    return 0;
  };
  callbacks.tell_func = [](void* source) -> long { return long(static_cast<VorbisDecoder*>(source)->position_); };
  callbacks.close_func = nullptr;
  // The library keeps this raw pointer for its callbacks, so the decoder must stay at the same
  // address; handing on the unique_ptr does not move the object.
  const int opened = ov_open_callbacks(decoder.get(), &decoder->state_->file, nullptr, 0, callbacks);
  if (opened != 0) {
    error = OpenError(opened);
    return nullptr;
  }
  // Set before the checks below, so their early returns still clear the file through the
  // destructor.
  decoder->state_->open = true;
  const vorbis_info* info = ov_info(&decoder->state_->file, -1);
  const ogg_int64_t total = ov_pcm_total(&decoder->state_->file, -1);
  if (!info || total < 0) {
    error = "the stream's length cannot be read";
    return nullptr;
  }
  decoder->channels_ = info->channels;
  decoder->sampleRate_ = int(info->rate);
  decoder->frames_ = size_t(total);
  return decoder;
}

// Returns whole frames: fewer than asked near the end, 0 at the end, and -1 when an error comes
// before any data.
long VorbisDecoder::Read(int16_t* out, size_t maxFrames) {
  const size_t frameBytes = size_t(channels_) * sizeof(int16_t);
  char* target = reinterpret_cast<char*>(out);
  size_t wanted = maxFrames * frameBytes;
  size_t got = 0;
  int holes = 0;
  while (got < wanted) {
    int section = 0;
    // One call usually yields far less than requested, hence the loop. The cap of 65536 bytes
    // keeps the size within an int.
    const long n = ov_read(&state_->file, target + got, int(std::min<size_t>(wanted - got, 1 << 16)), kBigEndian, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE && ++holes < 8) continue;  // a gap in the data: the decoder resynchronises
    // Up to seven holes are skipped per call, and the eighth is treated as an error. Frames
    // already decoded are returned first.
    if (n < 0) return got ? long(got / frameBytes) : -1;
    got += size_t(n);
  }
  return long(got / frameBytes);
}

bool VorbisDecoder::Rewind() { return ov_pcm_seek(&state_->file, 0) == 0; }

std::unique_ptr<StreamFeed> StreamFeed::Open(const AudioClip& clip, uint16_t format, int channels, int frequency,
                                             bool loop, std::string& error) {
  if (!clip.Streamed()) {
    error = "it is not a streamed clip";
    return nullptr;
  }
  std::unique_ptr<StreamFeed> feed(new StreamFeed());
  feed->decoder_ = VorbisDecoder::Open(clip.Encoded(), error);
  if (!feed->decoder_) return nullptr;
  feed->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(feed->decoder_->Channels()), feed->decoder_->SampleRate(),
                                      format, Uint8(channels), frequency);
  if (!feed->convert_) {
    error = std::string("no conversion to the device's format: ") + SDL_GetError();
    return nullptr;
  }
  feed->block_.resize(kBlockFrames * size_t(feed->decoder_->Channels()));
  feed->loop_ = loop;
  feed->silence_ = format == AUDIO_U8 ? 0x80 : 0;
  return feed;
}

StreamFeed::~StreamFeed() {
  if (convert_) SDL_FreeAudioStream(convert_);
}

// True tells Fill that asking the converter again is worthwhile; false means nothing more will
// come.
bool StreamFeed::DecodeMore() {
  if (ended_) return false;
  long frames = decoder_->Read(block_.data(), kBlockFrames);
  // The rewind is tried once per call, so a stream without frames ends instead of spinning. The
  // converter is not flushed here, which keeps the resampling continuous across the loop point.
  if (frames == 0 && loop_ && decoder_->Rewind()) frames = decoder_->Read(block_.data(), kBlockFrames);
  if (frames <= 0) {  // the end, or damaged data: what is converted still plays, then silence
    ended_ = true;
    // Releases the tail held in the converter. If that yields bytes, Fill fetches them, and the
    // following call stops at ended_.
    SDL_AudioStreamFlush(convert_);
    return SDL_AudioStreamAvailable(convert_) > 0;
  }
  const int bytes = int(size_t(frames) * size_t(decoder_->Channels()) * sizeof(int16_t));
  return SDL_AudioStreamPut(convert_, block_.data(), bytes) == 0;
}

void StreamFeed::Fill(uint8_t* out, size_t length) {
  size_t filled = 0;
  while (filled < length) {
    // Converted bytes are used up before more is decoded, so leftovers from one block begin the
    // next.
    const int got = SDL_AudioStreamGet(convert_, out + filled, int(length - filled));
    if (got > 0)
      filled += size_t(got);
    else if (!DecodeMore())
      break;
  }
  // The mixer expects a full block, so the rest is set to the format's silent value, also on every
  // call after the stream has ended.
  if (filled < length) std::memset(out + filled, silence_, length - filled);
}

}  // namespace eng::detail
