/*
 * Encodes an audio clip as an Ogg Vorbis file. WriteOggVorbis sets up the encoder, writes the
 * three header packets, then feeds the samples block by block and calls Drain after each block to
 * move finished packets into the file. The order matters: headers come before audio, and a block
 * of length zero at the end makes the encoder give up what it still holds. Encoder owns the
 * library state and releases it on every return.
 */
#include "tools/soundgen/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/present/audio/AudioClip.h"

namespace soundgen {
namespace {

constexpr int kStreamSerial = 0x54534D55;  // fixed, so the output does not change between runs
constexpr size_t kBlockFrames = 1024;

// The encoder's state, released whatever path the encoding takes.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // Set once `dsp`, `block` and `stream` are initialised; until then the destructor must leave
  // them alone.
  bool analysing = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  // Releases in reverse order of setup: the block belongs to `dsp`, and `dsp` uses `info`.
  ~Encoder() {
    if (analysing) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // A copy would release the same library memory twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

void WritePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Moves every finished packet into pages and the pages into the file.
void Drain(Encoder& e, std::ofstream& out) {
  while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
    // No packet is asked for here, because the packets come out of the bitrate step below.
    vorbis_analysis(&e.block, nullptr);
    vorbis_bitrate_addblock(&e.block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
      ogg_stream_packetin(&e.stream, &packet);
      ogg_page page;
      while (ogg_stream_pageout(&e.stream, &page) > 0) WritePage(out, page);
    }
  }
}

}  // namespace

bool WriteOggVorbis(const eng::AudioClip& clip, const std::filesystem::path& file, float quality) {
  const auto fail = [&](const std::string& why) {
    eng::Log::Error("Audio clip \"" + clip.Name() + "\" could not be written to \"" + file.string() + "\": " + why);
    return false;
  };
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, clip.Channels(), clip.SampleRate(), quality) != 0)
    return fail("the encoder refuses its format");
  // Must come before the headers are made, since the second header packet carries the tags.
  vorbis_comment_add_tag(&e.comment, "ENCODER", "tubesort-soundgen");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  ogg_stream_init(&e.stream, kStreamSerial);
  e.analysing = true;

  // A failure here needs no message of its own: opening the file then fails and is reported.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary);
  if (!out) return fail("the file cannot be opened");

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&e.stream, &header);
  ogg_stream_packetin(&e.stream, &commentHeader);
  ogg_stream_packetin(&e.stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&e.stream, &page) > 0) WritePage(out, page);  // audio starts on a fresh page

  const std::vector<float> samples = clip.DecodedSamples();
  const size_t channels = size_t(clip.Channels());
  // Samples are interleaved, so a frame is one sample of each channel.
  const size_t frames = samples.size() / channels;
  for (size_t start = 0; start < frames; start += kBlockFrames) {
    // The last block may be shorter: 2500 frames go in as 1024, 1024 and 452.
    const size_t count = std::min(kBlockFrames, frames - start);
    float** buffer = vorbis_analysis_buffer(&e.dsp, int(count));
    // The encoder wants one array per channel. In stereo, frame 3 of the second channel is sample
    // 3 * 2 + 1 = 7.
    for (size_t i = 0; i < count; ++i)
      for (size_t c = 0; c < channels; ++c) buffer[c][i] = samples[(start + i) * channels + c];
    vorbis_analysis_wrote(&e.dsp, int(count));
    Drain(e, out);
  }
  vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
  Drain(e, out);
  while (ogg_stream_flush(&e.stream, &page) > 0) WritePage(out, page);
  // The stream stays in its failed state, so this check also catches a write that failed on an
  // earlier page.
  if (!out) return fail("the file cannot be written");
  return true;
}

}  // namespace soundgen
