#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace eng;
using audiotest::Sine;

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
  for (const Case& c : {Case{"Sounds/none", "Audio clip not found"}, Case{"Sounds/broken", "could not be read"},
                        Case{"Sounds/empty", "could not be read"}, Case{"../secret", "Refused audio clip path"},
                        Case{"/etc/passwd", "Refused audio clip path"}}) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
    EXPECT_TRUE(log.ContainsFragment(c.logged)) << c.path;
  }
}

TEST_F(AudioClipFiles, CompressedFilesNeedADevice) {
  std::ofstream(dir_ / "Sounds/tune.ogg") << "OggS not really";
  AudioSystem::Get().SetDeviceAllowed(false);
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("Sounds/tune"), nullptr);
  EXPECT_TRUE(log.ContainsFragment("needs an audio device"));
  AudioSystem::Get().SetDeviceAllowed(true);
  log.Clear();
  EXPECT_EQ(AudioClip::Load("Sounds/tune"), nullptr);  // now decoded by the mixer, and damaged
  EXPECT_TRUE(log.ContainsFragment("could not be read"));
  AudioSystem::Get().Shutdown();
}

TEST_F(AudioClipFiles, GeneratedRecipesComeBeforeFilesAndFailuresAreLogged) {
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
