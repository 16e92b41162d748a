/*
 * Checks the game's sounds both as generated samples and as the files the build ships. A table
 * gives each sound its allowed length and whether it loops, and one parameterised test measures
 * the clips against it. The other tests cover repeatable generation, the joint of the music loop
 * and how closely the shipped music matches the generated one. Loading by name relies on
 * RegisterAll having run, while Make and LoadFile are used without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Paths.h"
#include "engine/present/audio/AudioAnalysis.h"
#include "engine/present/audio/AudioClip.h"
#include "gameplay/content/GameSounds.h"

namespace {
using namespace eng;
using nContent::GameSounds;
namespace sounds = nContent::sounds;

// Lengths are in seconds. The loops flag picks the check: a loop is judged at its seam, any other
// sound by how quietly it starts and ends.
struct Expectation {
  const char* name;
  float minLength;
  float maxLength;
  bool loops;
};

const Expectation kSounds[] = {
    {sounds::kPop, 0.05f, 0.4f, false},      {sounds::kTock, 0.05f, 0.4f, false},
    {sounds::kComplete, 0.5f, 2.5f, false},  {sounds::kConfetti, 1.0f, 4.0f, false},
    {sounds::kMusicLoop, 16.0f, 32.0f, true}, {sounds::kTap, 0.03f, 0.2f, false},
};

class GameSoundTest : public ::testing::TestWithParam<Expectation> {
 protected:
  // Has to come before AudioClip::Load, which is given only a sound's name.
  void SetUp() override { GameSounds::RegisterAll(); }
};

TEST_P(GameSoundTest, IsCleanAudibleAndShaped) {
  const Expectation& e = GetParam();
  auto clip = AudioClip::Load(e.name);
  ASSERT_NE(clip, nullptr);
  const AudioStats stats = AnalyzeClip(*clip);
  EXPECT_LT(stats.peak, 0.9f) << "clipping headroom";
  EXPECT_GT(stats.peak, 0.2f) << "too quiet";
  EXPECT_LT(stats.dcOffset, 1e-4f);
  EXPECT_GE(clip->Length(), e.minLength);
  EXPECT_LE(clip->Length(), e.maxLength);
  if (e.loops) {
    // The seam is a step like any other inside the loop.
    EXPECT_LE(stats.seamJump, 3 * stats.stepRms);
    // The jump from the last sample back to the first may not exceed the largest step found
    // elsewhere in the clip, so it does not stand out as a click.
    EXPECT_LE(stats.seamJump, stats.maxStep);
  } else {
    EXPECT_LT(stats.startLevel, 0.01f) << "starts with a click";
    EXPECT_LT(stats.endLevel, 0.01f) << "ends with a click";
  }
  // Played at the insert sound's pitches it still does not clip.
  EXPECT_LT(AnalyzeClip(*clip->AtPitch(0.9f)).peak, 0.9f);
}

// A slash is not allowed in a test name, so the seven characters of the "Sounds/" prefix are cut
// off.
INSTANTIATE_TEST_SUITE_P(Sounds, GameSoundTest, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name).substr(7); });

TEST(GameSounds, AreTheSameEveryTimeAndAllNamed) {
  // Catches a sound that is added to the game without a row in the table above.
  EXPECT_EQ(GameSounds::Names().size(), std::size(kSounds));
  for (const auto& e : kSounds) {
    auto a = GameSounds::Make(e.name);
    auto b = GameSounds::Make(e.name);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a->Samples(), b->Samples()) << e.name;
  }
  EXPECT_EQ(GameSounds::Make("Sounds/none"), nullptr);
}

TEST(GameSounds, MusicLoopIsStereoAndSeamlessAlsoInItsSlope) {
  GameSounds::RegisterAll();
  auto music = AudioClip::Load(sounds::kMusicLoop);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->Channels(), 2);
  const size_t n = music->Frames();
  const AudioStats stats = AnalyzeClip(*music);
  const std::vector<float> samples = music->DecodedSamples();
  // Stereo samples alternate between the channels, so frame 10 of channel 1 is sample 21.
  const auto at = [&](size_t frame, int c) { return samples[frame * 2 + size_t(c)]; };
  for (int c = 0; c < 2; ++c) {
    // Matching levels alone can still leave a kink at the joint, so the slope into the end is
    // compared with the slope out of the start.
    const float slopeAtEnd = at(n - 1, c) - at(n - 2, c);
    const float slopeAtStart = at(1, c) - at(0, c);
    EXPECT_LE(std::fabs(slopeAtEnd - slopeAtStart), stats.maxStep) << "channel " << c;
  }
}

// The build ships the music as Ogg Vorbis, streamed while it plays, and the effects as WAV.
// The shipped loop must be the generated loop re-encoded: the same length and channels, and
// close to it sample by sample.
TEST(GameSounds, ShippedMusicIsTheGeneratedLoopReEncoded) {
  auto shipped = AudioClip::LoadFile(eng::Paths::AssetDir() / (std::string(sounds::kMusicLoop) + ".ogg"));
  ASSERT_NE(shipped, nullptr) << "the build writes the music as Ogg Vorbis";
  EXPECT_TRUE(shipped->Streamed());
  const auto made = GameSounds::Make(sounds::kMusicLoop);
  // Fatal on purpose: the loop below uses one index for both sample lists and would run past the
  // end of a shorter one.
  ASSERT_EQ(shipped->Frames(), made->Frames());
  ASSERT_EQ(shipped->Channels(), made->Channels());
  const std::vector<float> heard = shipped->DecodedSamples();
  double signal = 0, error = 0;
  for (size_t i = 0; i < heard.size(); ++i) {
    signal += double(made->Samples()[i]) * made->Samples()[i];
    error += double(made->Samples()[i] - heard[i]) * (made->Samples()[i] - heard[i]);
  }
  // 20 dB means the energy of the error is below a hundredth of the signal's.
  EXPECT_GT(10 * std::log10(signal / error), 20.0) << "signal to coding error, dB";
  for (const auto& name : GameSounds::Names()) {
    if (GameSounds::ShipsCompressed(name)) continue;
    auto effect = AudioClip::LoadFile(eng::Paths::AssetDir() / (name + ".wav"));
    ASSERT_NE(effect, nullptr) << name;
    EXPECT_FALSE(effect->Streamed()) << name;
  }
}

}  // namespace
