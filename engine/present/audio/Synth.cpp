/*
 * Builds sounds by adding tones and noise into a float buffer, then shaping the whole buffer and
 * turning it into a clip. The generators add to what is there, so layers can overlap, and they
 * write through Buffer::Add, which applies the wrap or drop rule at the ends. Echo and filtering
 * work on what has been written so far, so their place in the sequence changes the sound. Finish
 * belongs after them, because later additions would undo its level and offset, and ToClip comes
 * last.
 */
#include "engine/present/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/present/audio/AudioClip.h"

namespace eng::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSweepUpdateFrames = 32;  // filter sweeps recompute coefficients this often

// Stays in 0 to 1 for negative input too: -0.25 gives 0.75.
double Frac(double x) { return x - std::floor(x); }

float WaveAt(Wave wave, double cycles) {
  // The quarter-cycle shift lines the triangle up with the sine: 0 at cycle 0, 1 at 0.25 and -1 at
  // 0.75.
  if (wave == Wave::Triangle) return float(4.0 * std::fabs(Frac(cycles - 0.25) - 0.5) - 1.0);
  return float(std::sin(kTwoPi * cycles));
}

// Equal-power gains of a pan position.
void PanGains(float pan, float& left, float& right) {
  // Maps pan -1..1 to an angle of 0 to 90 degrees. The centre gives about 0.707 on both sides, and
  // the squares of the two gains sum to 1 at every position.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  left = std::cos(angle);
  right = std::sin(angle);
}

long ToFrame(float seconds, int sampleRate) { return long(std::lround(double(seconds) * sampleRate)); }

}  // namespace

Buffer::Buffer(float seconds, int channels, bool circular, int sampleRate)
    : frames_(size_t(std::max(0L, ToFrame(seconds, sampleRate)))),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(sampleRate),
      circular_(circular) {
  samples_.assign(frames_ * size_t(channels_), 0.0f);
}

// The empty check also protects the modulo below from dividing by zero. The channel index is not
// checked, so it must be below Channels().
void Buffer::Add(long frame, int channel, float value) {
  if (frames_ == 0) return;
  if (circular_) {
    frame %= long(frames_);
    // The remainder keeps the sign of a negative frame: in a buffer of 100 frames, -1 stays -1 and
    // becomes 99 here.
    if (frame < 0) frame += long(frames_);
  } else if (frame < 0 || frame >= long(frames_)) {
    return;
  }
  samples_[size_t(frame) * size_t(channels_) + size_t(channel)] += value;
}

void Buffer::AddPanned(long frame, float value, float pan) {
  if (channels_ == 1) {
    Add(frame, 0, value);
    return;
  }
  float left = 0, right = 0;
  PanGains(pan, left, right);
  Add(frame, 0, value * left);
  Add(frame, 1, value * right);
}

float Envelope::At(float t) const {
  // With a release of 0 this returns for every t from length on, so the division by release below
  // is reached only when it is positive.
  if (t < 0 || t >= length + release) return 0;
  // Time stops at length for the attack and decay, so the release fades from whatever level was
  // reached, even when length cuts the attack short.
  const float held = std::min(t, length);
  float level = 1;
  // An attack of 0 fails this test, which avoids dividing by it and starts at full level.
  if (held < attack) {
    level = held / attack;
  } else if (decay > 0) {
    // After one decay time about 37% of the distance to sustain is left. With decay 0 this is
    // skipped and the level stays at 1, whatever sustain is.
    level = sustain + (1 - sustain) * std::exp(-(held - attack) / decay);
  }
  if (t <= length) return level;
  const float r = (t - length) / release;
  // Half a cosine: factor 1 at the start of the release, 0.5 midway and 0 at its end, with no
  // corner at either side.
  return level * 0.5f * (1 + std::cos(3.14159265f * r));
}

// A xorshift step would keep a zero state at zero, which is why the constructor replaces seed 0.
// The top 24 bits fit a float exactly and map to -1 up to just below 1.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return float(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Changes the coefficients but keeps the filter's history, so a sweep can call it in mid-signal
// without restarting the filter.
void Biquad::Set(Filter type, float frequency, float q, int sampleRate) {
  // Keeps the corner below half the sample rate, where the formulas break down; at 44100 Hz the
  // limit is 19845 Hz.
  const float f = std::clamp(frequency, 10.0f, 0.45f * float(sampleRate));
  const double w0 = kTwoPi * f / sampleRate;
  const double c = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05f));
  double b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case Filter::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
    case Filter::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
    case Filter::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
  }
  const double a0 = 1 + alpha;
  b0_ = float(b0 / a0);
  b1_ = float(b1 / a0);
  b2_ = float(b2 / a0);
  a1_ = float(-2 * c / a0);
  a2_ = float((1 - alpha) / a0);
}

float Biquad::Process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
float NoteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12.0f); }

void AddTone(Buffer& buffer, float startSeconds, const Tone& tone) {
  const int rate = buffer.SampleRate();
  const long start = ToFrame(startSeconds, rate);
  const long frames = ToFrame(tone.envelope.Duration(), rate);
  const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
  // Phases are summed in cycles frame by frame, not computed from frequency times t, so a changing
  // frequency bends the pitch without jumps in the waveform.
  double phase = 0, modPhase = 0;
  for (long i = 0; i < frames; ++i) {
    const float t = float(double(i) / rate);
    double frequency = tone.frequency * detune;
    // The pitch starts at sweepFrom, and after one sweepTime about 37% of the gap to the target
    // remains. Both ends are detuned alike.
    if (tone.sweepFrom > 0 && tone.sweepTime > 0)
      frequency += (tone.sweepFrom * detune - frequency) * std::exp(-t / tone.sweepTime);
    double offset = 0;  // FM, in cycles of the carrier
    if (tone.fmIndex != 0) {
      const float index = tone.fmDecay > 0 ? tone.fmIndex * std::exp(-t / tone.fmDecay) : tone.fmIndex;
      // The index is in radians, while WaveAt takes cycles, hence the division.
      offset = index * std::sin(kTwoPi * modPhase) / kTwoPi;
      modPhase += frequency * tone.fmRatio / rate;
    }
    const float value = WaveAt(tone.wave, phase + offset) * tone.envelope.At(t) * tone.gain;
    buffer.AddPanned(start + i, value, tone.pan);
    phase += frequency / rate;
  }
}

void AddNoise(Buffer& buffer, float startSeconds, const NoiseBurst& burst) {
  const int rate = buffer.SampleRate();
  const long start = ToFrame(startSeconds, rate);
  const float duration = burst.envelope.Duration();
  const long frames = ToFrame(duration, rate);
  // All three generators derive from the one seed, so the same burst comes out identical each
  // time.
  Noise shared(burst.seed), left(burst.seed * 2654435761u + 1), right(burst.seed * 40503u + 7);
  Biquad filters[2];
  float panLeft = 1, panRight = 1;
  if (buffer.Channels() == 2) PanGains(burst.pan, panLeft, panRight);
  const float width = std::clamp(burst.stereoWidth, 0.0f, 1.0f);
  for (long i = 0; i < frames; ++i) {
    const float t = float(double(i) / rate);
    // Frame 0 passes this test, so the filters are set before their first sample.
    if (i % kSweepUpdateFrames == 0) {
      float frequency = burst.frequency;
      // Sweeps by equal ratios: from 2000 to 500 Hz the midpoint is 1000 Hz, not 1250.
      if (burst.endFrequency > 0 && duration > 0)
        frequency = burst.frequency * std::pow(burst.endFrequency / burst.frequency, t / duration);
      for (auto& filter : filters) filter.Set(burst.filter, frequency, burst.q, rate);
    }
    const float level = burst.envelope.At(t) * burst.gain;
    const float common = shared.Next();
    if (buffer.Channels() == 1) {
      buffer.Add(start + i, 0, filters[0].Process(common) * level);
      continue;
    }
    // Width 0 sends the same noise to both sides and 1 makes them independent. Each side has its
    // own filter because the history must not mix.
    const float l = (1 - width) * common + width * left.Next();
    const float r = (1 - width) * common + width * right.Next();
    buffer.Add(start + i, 0, filters[0].Process(l) * level * panLeft);
    buffer.Add(start + i, 1, filters[1].Process(r) * level * panRight);
  }
}

void AddEcho(Buffer& buffer, float delaySeconds, float feedback, float mix, int repeats) {
  const long delay = ToFrame(delaySeconds, buffer.SampleRate());
  if (delay <= 0 || repeats <= 0) return;
  // Repeats are read from a copy; reading the live buffer would echo the echoes already added.
  const std::vector<float> dry = buffer.Samples();
  const long frames = long(buffer.Frames());
  const int channels = buffer.Channels();
  float gain = mix;
  // With mix 0.4 and feedback 0.5 the repeats get gains of 0.4, 0.2 and 0.1.
  for (int k = 1; k <= repeats; ++k, gain *= feedback) {
    for (long frame = 0; frame < frames; ++frame)
      for (int c = 0; c < channels; ++c)
        buffer.Add(frame + k * delay, c, dry[size_t(frame) * size_t(channels) + size_t(c)] * gain);
  }
}

void FilterAll(Buffer& buffer, Filter type, float frequency, float q) {
  auto& samples = buffer.Samples();
  const int channels = buffer.Channels();
  const size_t frames = buffer.Frames();
  for (int c = 0; c < channels; ++c) {
    Biquad filter;
    filter.Set(type, frequency, q, buffer.SampleRate());
    // Around a seam the filter must already carry the end's state at the start: a first pass
    // only warms it up.
    if (buffer.Circular())
      for (size_t i = 0; i < frames; ++i) filter.Process(samples[i * size_t(channels) + size_t(c)]);
    for (size_t i = 0; i < frames; ++i) {
      float& s = samples[i * size_t(channels) + size_t(c)];
      s = filter.Process(s);
    }
  }
}

void RemoveDc(Buffer& buffer) {
  auto& samples = buffer.Samples();
  const int channels = buffer.Channels();
  const size_t frames = buffer.Frames();
  // With one frame the window would divide by zero, and with two its sum would be practically
  // zero.
  if (frames < 3) return;
  std::vector<double> window(frames, 1.0);
  double windowSum = double(frames);
  if (!buffer.Circular()) {
    windowSum = 0;
    for (size_t i = 0; i < frames; ++i) {
      const double s = std::sin(3.141592653589793 * double(i) / double(frames - 1));
      window[i] = s * s;
      windowSum += window[i];
    }
  }
  for (int c = 0; c < channels; ++c) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += samples[i * size_t(channels) + size_t(c)];
    // Subtracting the window times this scale removes exactly the channel's sum, while the zero
    // ends of the window leave the first and last frames in place.
    const double scale = sum / windowSum;
    for (size_t i = 0; i < frames; ++i) samples[i * size_t(channels) + size_t(c)] -= float(scale * window[i]);
  }
}

void NormalizePeak(Buffer& buffer, float peak) {
  auto& samples = buffer.Samples();
  float largest = 0;
  for (float s : samples) largest = std::max(largest, std::fabs(s));
  // Silence has no peak to scale, and dividing by it would fill the buffer with NaN.
  if (largest <= 0) return;
  const float scale = peak / largest;
  for (float& s : samples) s *= scale;
}

void Finish(Buffer& buffer, float peak) {
  // The offset goes first because removing it shifts the peak that the next step measures.
  RemoveDc(buffer);
  NormalizePeak(buffer, peak);
}

std::shared_ptr<AudioClip> ToClip(Buffer&& buffer, std::string name) {
  const int channels = buffer.Channels();
  const int rate = buffer.SampleRate();
  // The samples are handed over by move, so treat the buffer as spent afterwards.
  return AudioClip::FromSamples(std::move(name), std::move(buffer.Samples()), channels, rate);
}

}  // namespace eng::synth
