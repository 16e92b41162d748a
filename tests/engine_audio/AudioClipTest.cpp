/*
 * Checks how audio clips are made, resampled, saved, loaded and streamed. Sample clips are built
 * in code, written as WAV or Ogg into a temporary asset folder, and read back through
 * AudioClip::Load by resource path, so the expected samples are known. The file-based tests share
 * a fixture that sets the asset folder and empties the clip cache around each test. Ogg clips stay
 * encoded, so their tests go on to decode them, pull blocks from a stream feed and play them on a
 * mixer channel.
 */
#include <gtest/gtest.h>

#include <SDL_audio.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/present/audio/AudioInternal.h"
#include "tools/soundgen/VorbisWriter.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace eng;
using audiotest::Sine;

// Counts sign changes on channel 0, with zero taken as positive, so one full sine cycle adds two.
// A clip of zero or one frame gives 0.
size_t ZeroCrossings(const AudioClip& clip) {
  size_t count = 0;
  for (size_t i = 1; i < clip.Frames(); ++i)
    if ((clip.Sample(i - 1, 0) < 0) != (clip.Sample(i, 0) < 0)) ++count;
  return count;
}

TEST(AudioClipPitch, ResampledLengthIsTheLengthOverThePitch) {
  auto clip = Sine(1.0f);
  for (float pitch : {0.5f, 0.9f, 0.95f, 1.0f, 1.5f, 2.0f}) {
    auto pitched = clip->AtPitch(pitch);
    // At pitch 1.5 the 44100 frames become 29400. The float 0.9 lies slightly below 0.9, so the
    // quotient is just over 49000 and rounds up to 49001; the tolerance of one frame covers such
    // steps.
    const double expected = std::ceil(double(clip->Frames()) / pitch);
    EXPECT_NEAR(double(pitched->Frames()), expected, 1.0) << "pitch " << pitch;
    EXPECT_NEAR(pitched->Length(), clip->Length() / pitch, 1e-3) << "pitch " << pitch;
    // The same waves, played faster or slower: as many cycles in the pitched clip.
    EXPECT_NEAR(double(ZeroCrossings(*pitched)), double(ZeroCrossings(*clip)), 2.0) << "pitch " << pitch;
  }
}

TEST(AudioClipPitch, PitchesShareBucketsAndUnityIsTheClipItself) {
  auto clip = Sine(0.3f);
  EXPECT_EQ(clip->AtPitch(1.0f).get(), clip.get());
  EXPECT_EQ(clip->AtPitch(1.004f).get(), clip.get());
  EXPECT_EQ(clip->AtPitch(0.9f), clip->AtPitch(0.903f));
  EXPECT_NE(clip->AtPitch(0.9f), clip->AtPitch(0.91f));
  // 0.90 (shared with 0.903) and 0.91 are the two entries; requests that resolve to unity add
  // none. The count is taken before the extreme pitches below, which could change it.
  EXPECT_EQ(clip->CachedPitchCount(), 2u);
  // Out-of-range and non-numeric pitches are held to what can be played.
  EXPECT_NEAR(clip->AtPitch(0)->Length(), clip->Length() / AudioClip::kMinPitch, 1e-3);
  EXPECT_NEAR(clip->AtPitch(100)->Length(), clip->Length() / AudioClip::kMaxPitch, 1e-3);
  EXPECT_EQ(clip->AtPitch(std::nanf("")).get(), clip.get());
}

TEST(AudioClipMaking, BadSampleShapesAreRefused) {
  struct Case {
    const char* what;
    std::vector<float> samples;
    int channels;
    int rate;
  };
  const std::vector<Case> cases = {
      {"no channels", {0, 0}, 0, 44100},
      {"three channels", {0, 0, 0}, 3, 44100},
      {"rate too low", {0, 0}, 1, 10},
      {"half a frame", {0, 0, 0}, 2, 44100},
      {"not a number", {0, std::nanf(""), 0}, 1, 44100},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples(c.what, c.samples, c.channels, c.rate), nullptr) << c.what;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u) << c.what;
  }
}

// Gives each test its own asset folder. Several tests write different data under the same path,
// Sounds/tune, so a clip cached by one must not reach the next.
class AudioClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Folder("Sounds");
    Paths::SetAssetDir(dir_.Path());
    AudioClip::ClearCache();
  }
  void TearDown() override {
    AudioClip::ClearCache();
    Paths::SetAssetDir({});
  }
  test::TempFolder dir_{"tubesort-audio"};
};

TEST_F(AudioClipFiles, WavWrittenIsReadBackByResourcePathAndCached) {
  std::vector<float> stereo;
  for (int i = 0; i < 2205; ++i) {
    stereo.push_back(0.4f * std::sin(float(i) * 0.05f));
    stereo.push_back(-0.3f * std::sin(float(i) * 0.02f));
  }
  auto clip = AudioClip::FromSamples("beep", stereo, 2, 22050);
  ASSERT_TRUE(clip->SaveWav(dir_ / "Sounds/beep.wav"));

  auto loaded = AudioClip::Load("Sounds/beep");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Channels(), 2);
  EXPECT_EQ(loaded->SampleRate(), 22050);
  ASSERT_EQ(loaded->Frames(), clip->Frames());
  // 1/16000 is about two steps of 1/32768, which leaves room for rounding to 16 bits. ASSERT ends
  // the test at the first bad sample instead of reporting up to 4410 of them.
  for (size_t i = 0; i < clip->Samples().size(); ++i)
    ASSERT_NEAR(loaded->Samples()[i], clip->Samples()[i], 1.0 / 16000) << "sample " << i;
  EXPECT_EQ(AudioClip::Load("Sounds/beep"), loaded);
  EXPECT_EQ(AudioClip::Load("Sounds/beep.wav")->Frames(), clip->Frames());
}

TEST_F(AudioClipFiles, MissingDamagedAndOutsideFilesAreLoggedAndGiveNothing) {
  std::ofstream(dir_ / "Sounds/broken.wav") << "RIFF\x10\0\0\0WAVEjunkjunkjunk";
  std::ofstream(dir_ / "Sounds/empty.wav");
  struct Case {
    const char* path;
    const char* logged;
  };
  // The last two paths leave the asset folder, one by climbing and one by being absolute. They
  // expect a refusal message and not the not-found one, so the path itself must be rejected.
  for (const Case& c : {Case{"Sounds/none", "Audio clip not found"}, Case{"Sounds/broken", "could not be read"},
                        Case{"Sounds/empty", "could not be read"}, Case{"../secret", "Refused audio clip path"},
                        Case{"/etc/passwd", "Refused audio clip path"}}) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
    EXPECT_TRUE(log.ContainsFragment(c.logged)) << c.path;
  }
}

// A stereo clip with a different tone on each side, so a swapped or dropped channel shows.
std::shared_ptr<AudioClip> StereoTones(float seconds) {
  std::vector<float> samples;
  for (int i = 0; i < int(seconds * 44100); ++i) {
    samples.push_back(0.4f * std::sin(float(i) * 0.0627f));   // 440 Hz
    samples.push_back(-0.3f * std::sin(float(i) * 0.0940f));  // 660 Hz
  }
  return AudioClip::FromSamples("tones", std::move(samples), 2, 44100);
}

// How far `heard` is from `made`, as the ratio of the error's energy to the signal's (dB).
double SignalToErrorDb(const std::vector<float>& made, const std::vector<float>& heard) {
  // A larger result means a closer match: an error with 1% of the signal's amplitude gives 10 *
  // log10(10000) = 40 dB.
  double signal = 0, error = 0;
  for (size_t i = 0; i < std::min(made.size(), heard.size()); ++i) {
    signal += double(made[i]) * made[i];
    error += double(made[i] - heard[i]) * (made[i] - heard[i]);
  }
  // The floor keeps identical inputs from dividing by zero.
  return 10 * std::log10(signal / std::max(error, 1e-12));
}

TEST_F(AudioClipFiles, OggIsStreamedWithoutADeviceAndDecodesToWhatWasWritten) {
  const auto made = StereoTones(1.5f);
  ASSERT_TRUE(soundgen::WriteOggVorbis(*made, dir_ / "Sounds/tune.ogg"));
  AudioSystem::Get().SetDeviceAllowed(false);  // reading needs no device
  auto clip = AudioClip::Load("Sounds/tune");
  // Allowed again before the ASSERT below can leave the test, or later tests could run without a
  // device.
  AudioSystem::Get().SetDeviceAllowed(true);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->Streamed());
  EXPECT_TRUE(clip->Samples().empty()) << "a streamed clip holds no decoded samples";
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 44100);
  EXPECT_EQ(clip->Frames(), made->Frames());
  // 66150 frames * 2 channels * 2 bytes = 264600 bytes, so the encoded data has to stay under
  // 66150.
  const size_t pcmBytes = made->Frames() * 2 * sizeof(int16_t);
  EXPECT_LT(clip->Encoded()->size(), pcmBytes / 4) << "smaller than a quarter of 16-bit PCM";
  const std::vector<float> heard = clip->DecodedSamples();
  ASSERT_EQ(heard.size(), made->Samples().size());
  EXPECT_GT(SignalToErrorDb(made->Samples(), heard), 25.0);
  EXPECT_EQ(clip->AtPitch(1.5f), clip) << "streamed clips play at their own pitch";
  EXPECT_EQ(AudioClip::Load("Sounds/tune.ogg")->Frames(), made->Frames());
}

TEST_F(AudioClipFiles, DamagedOggIsLoggedAndGivesNothing) {
  std::ofstream(dir_ / "Sounds/tune.ogg") << "OggS not really";
  std::ofstream(dir_ / "Sounds/empty.ogg");
  for (const char* path : {"Sounds/tune", "Sounds/empty"}) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
    EXPECT_TRUE(log.ContainsFragment("could not be read")) << path;
  }
}

// `frames` frames of 16-bit stereo from a feed, asked for in blocks as the mixer would.
std::vector<int16_t> FeedBlocks(detail::StreamFeed& feed, size_t frames) {
  // One frame is two int16 values or 4 bytes: offsets into `out` count values, while Fill takes
  // bytes.
  std::vector<int16_t> out(frames * 2);
  for (size_t done = 0; done < frames; done += 1000) {
    const size_t count = std::min<size_t>(1000, frames - done);
    feed.Fill(reinterpret_cast<uint8_t*>(out.data() + done * 2), count * 4);
  }
  return out;
}

TEST_F(AudioClipFiles, AStreamFeedLoopsToTheStartOrFallsSilentAtTheEnd) {
  const auto made = StereoTones(0.25f);
  ASSERT_TRUE(soundgen::WriteOggVorbis(*made, dir_ / "Sounds/tune.ogg"));
  auto clip = AudioClip::Load("Sounds/tune");
  ASSERT_NE(clip, nullptr);
  const size_t frames = clip->Frames();
  const std::vector<float> decoded = clip->DecodedSamples();
  for (bool loop : {true, false}) {
    std::string error;
    auto feed = detail::StreamFeed::Open(*clip, AUDIO_S16SYS, 2, 44100, loop, error);
    ASSERT_NE(feed, nullptr) << error;
    // Two passes and 500 frames more. One pass is 11025 frames, so the seam falls inside a block
    // of 1000 and Fill has to cross it within one call.
    const std::vector<int16_t> heard = FeedBlocks(*feed, frames * 2 + 500);
    for (size_t i : {size_t(0), frames / 2, frames - 1}) {
      for (size_t c = 0; c < 2; ++c) {
        const float first = decoded[i * 2 + c];
        EXPECT_NEAR(heard[i * 2 + c] / 32768.0f, first, 1e-4f) << "frame " << i;
        const float second = loop ? first : 0.0f;
        EXPECT_NEAR(heard[(frames + i) * 2 + c] / 32768.0f, second, 1e-4f) << "loop " << loop << " frame " << i;
      }
    }
    EXPECT_EQ(feed->Ended(), !loop);
  }
  std::string error;
  // `made` holds plain samples and is not a streamed clip, so Open returns null and puts the
  // reason in `error`.
  EXPECT_EQ(detail::StreamFeed::Open(*made, AUDIO_S16SYS, 2, 44100, true, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(AudioClipFiles, AStreamedClipPlaysOnAChannelUntilStopped) {
  ASSERT_TRUE(soundgen::WriteOggVorbis(*StereoTones(0.5f), dir_ / "Sounds/tune.ogg"));
  auto clip = AudioClip::Load("Sounds/tune");
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(AudioSystem::Get().EnsureOpen());
  const uint64_t voice = AudioSystem::NextVoiceId();
  const int channel = AudioSystem::Get().Play(*clip, /*loop=*/true, 0.5f, voice);
  ASSERT_GE(channel, 0);
  // SDL volumes run from 0 to 128, so a gain of 0.5 is 64.
  EXPECT_EQ(AudioSystem::Get().DeviceVolume(channel, voice), 64);
  AudioSystem::Get().Halt(channel, voice);  // frees the feed (checked by the sanitizer build)
  // After the halt this channel and voice pair no longer matches a playing sound, which reads as
  // -1.
  EXPECT_EQ(AudioSystem::Get().DeviceVolume(channel, voice), -1);
  // A second play while one still runs, then the device closing under it.
  const uint64_t other = AudioSystem::NextVoiceId();
  EXPECT_GE(AudioSystem::Get().Play(*clip, true, 1.0f, other), 0);
  // No check follows; the call has to return with a looping stream still on its channel.
  AudioSystem::Get().Shutdown();
}

TEST_F(AudioClipFiles, GeneratedRecipesComeBeforeFilesAndFailuresAreLogged) {
  // The recipe names its clip "custom", unlike the path, so the name shows where the loaded clip
  // came from. The second Load returns the same object, so the recipe's result is cached.
  AudioClip::RegisterGenerated("Sounds/custom", [] { return Sine(0.1f, 880, "custom"); });
  auto clip = AudioClip::Load("Sounds/custom");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "custom");
  EXPECT_EQ(AudioClip::Load("Sounds/custom"), clip);

  AudioClip::RegisterGenerated("Sounds/failing", [] { return std::shared_ptr<AudioClip>(); });
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("Sounds/failing"), nullptr);
  EXPECT_TRUE(log.ContainsFragment("could not be made"));
}

}  // namespace
