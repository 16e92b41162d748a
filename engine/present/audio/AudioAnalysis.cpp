/*
 * Measures a clip in one pass per channel, keeping the worst channel for peak, offset, edge levels
 * and seam, but pooling all channels for the two RMS values.
 */
#include "engine/present/audio/AudioAnalysis.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioStats AnalyzeClip(const AudioClip& clip) {
  AudioStats stats;
  const int channels = clip.Channels();
  // A streamed clip is decoded whole for this; a clip of samples is read as it is.
  const std::vector<float> decoded = clip.Streamed() ? clip.DecodedSamples() : std::vector<float>();
  // The reference points into either the clip or the local decoded vector, which must therefore
  // live until the end.
  const std::vector<float>& samples = clip.Streamed() ? decoded : clip.Samples();
  // A clip without channels counts as empty and returns all zeros; an incomplete last frame is
  // ignored.
  const size_t frames = channels ? samples.size() / size_t(channels) : 0;
  if (frames == 0) return stats;
  const auto sample = [&](size_t frame, int channel) { return samples[frame * size_t(channels) + size_t(channel)]; };
  double squares = 0, stepSquares = 0;
  size_t steps = 0;
  for (int c = 0; c < channels; ++c) {
    // Summed per channel, so offsets of 0.1 and -0.1 report 0.1 instead of cancelling out.
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
      const float s = sample(i, c);
      sum += s;
      squares += double(s) * s;
      stats.peak = std::max(stats.peak, std::fabs(s));
      if (i > 0) {
        const float step = std::fabs(s - sample(i - 1, c));
        stepSquares += double(step) * step;
        stats.maxStep = std::max(stats.maxStep, step);
        ++steps;
      }
    }
    stats.dcOffset = std::max(stats.dcOffset, float(std::fabs(sum / double(frames))));
    stats.startLevel = std::max(stats.startLevel, std::fabs(sample(0, c)));
    stats.endLevel = std::max(stats.endLevel, std::fabs(sample(frames - 1, c)));
    stats.seamJump = std::max(stats.seamJump, std::fabs(sample(0, c) - sample(frames - 1, c)));
  }
  stats.rms = float(std::sqrt(squares / double(frames * size_t(channels))));
  stats.stepRms = steps ? float(std::sqrt(stepSquares / double(steps))) : 0.0f;
  return stats;
}

}  // namespace eng
