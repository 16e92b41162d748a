#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/present/audio/AudioAnalysis.h"
#include "engine/present/audio/AudioClip.h"
#include "engine/present/audio/Synth.h"

namespace {
using namespace eng;

TEST(Synth, CircularBufferWrapsNotesAroundTheSeam) {
  synth::Buffer buffer(1.0f, 1, /*circular=*/true);
  synth::Tone tone;
  tone.envelope = {0.01f, 0.0f, 1.0f, 0.4f, 0.01f};
  synth::AddTone(buffer, 0.8f, tone);  // rings 0.2 s past the end
  const auto& s = buffer.Samples();
  float early = 0;
  for (size_t i = 0; i < size_t(0.15 * synth::kSampleRate); ++i) early = std::max(early, std::fabs(s[i]));
  EXPECT_GT(early, 0.4f);
}

TEST(Synth, FinishRemovesOffsetAndSetsThePeak) {
  // A bump that never goes below zero (all offset, like a lone half wave) and a spike.
  synth::Buffer buffer(0.1f, 1);
  auto& samples = buffer.Samples();
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(3.14159f * float(i) / float(samples.size() - 1));
  samples[100] = 0.9f;
  synth::Finish(buffer, 0.5f);
  auto clip = synth::ToClip(std::move(buffer), "offset");
  const AudioStats stats = AnalyzeClip(*clip);
  EXPECT_LT(stats.dcOffset, 1e-5f);
  EXPECT_NEAR(stats.peak, 0.5f, 1e-5f);
  EXPECT_LT(stats.startLevel, 1e-3f);
}

}  // namespace
