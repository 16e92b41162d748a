#include "engine/present/audio/AudioAnalysis.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioStats AnalyzeClip(const AudioClip& clip) {
  AudioStats stats;
  const size_t frames = clip.Frames();
  const int channels = clip.Channels();
  if (frames == 0) return stats;
  double squares = 0, stepSquares = 0;
  size_t steps = 0;
  for (int c = 0; c < channels; ++c) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
      const float s = clip.Sample(i, c);
      sum += s;
      squares += double(s) * s;
      stats.peak = std::max(stats.peak, std::fabs(s));
      if (i > 0) {
        const float step = std::fabs(s - clip.Sample(i - 1, c));
        stepSquares += double(step) * step;
        stats.maxStep = std::max(stats.maxStep, step);
        ++steps;
      }
    }
    stats.dcOffset = std::max(stats.dcOffset, float(std::fabs(sum / double(frames))));
    stats.startLevel = std::max(stats.startLevel, std::fabs(clip.Sample(0, c)));
    stats.endLevel = std::max(stats.endLevel, std::fabs(clip.Sample(frames - 1, c)));
    stats.seamJump = std::max(stats.seamJump, std::fabs(clip.Sample(0, c) - clip.Sample(frames - 1, c)));
  }
  stats.rms = float(std::sqrt(squares / double(frames * size_t(channels))));
  stats.stepRms = steps ? float(std::sqrt(stepSquares / double(steps))) : 0.0f;
  return stats;
}

}  // namespace eng
