#pragma once
// A small synthesiser for the game's generated sounds: sine/triangle tones and simple FM with
// envelopes and pitch sweeps, filtered noise, echo, and the finishing steps every clip gets
// (DC removal, peak normalisation). Everything is deterministic: noise comes from seeds.
//
// A buffer can be circular: what is written past its end wraps to its start and filters and
// echoes run around the seam, so a music loop made in one is seamless by construction.
//
//   eng::synth::Buffer buffer(0.2f, 1);
//   eng::synth::Tone tone;
//   tone.frequency = 440;
//   tone.envelope = {0.002f, 0.05f, 0.0f, 0.1f, 0.03f};
//   eng::synth::AddTone(buffer, 0.0f, tone);
//   eng::synth::Finish(buffer, 0.6f);
//   auto clip = eng::synth::ToClip(std::move(buffer), "Sounds/blip");
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

namespace eng::synth {

constexpr int kSampleRate = 44100;

// Interleaved float samples of a fixed length.
class Buffer {
 public:
  Buffer(float seconds, int channels, bool circular = false, int sampleRate = kSampleRate);
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  size_t Frames() const { return frames_; }
  bool Circular() const { return circular_; }
  float Seconds() const { return float(double(frames_) / sampleRate_); }
  std::vector<float>& Samples() { return samples_; }
  const std::vector<float>& Samples() const { return samples_; }
  // Adds to one channel of a frame; outside the buffer it wraps (circular) or is dropped.
  void Add(long frame, int channel, float value);
  // Adds a mono value placed by pan (-1 left .. 1 right, equal power); mono buffers ignore pan.
  void AddPanned(long frame, float value, float pan);

 private:
  std::vector<float> samples_;
  size_t frames_;
  int channels_;
  int sampleRate_;
  bool circular_;
};

// Attack (linear rise), decay towards sustain (exponential, time constant `decay`), hold for
// `length` seconds from the start, then a smooth release to exactly 0.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.0f;
  float length = 0.2f;
  float release = 0.05f;
  float At(float t) const;
  float Duration() const { return length + release; }
};

enum class Wave { Sine, Triangle };

struct Tone {
  float frequency = 440;
  // Pitch sweep: starts at `sweepFrom` (0: no sweep) and moves to `frequency` with time constant
  // `sweepTime` seconds.
  float sweepFrom = 0;
  float sweepTime = 0.02f;
  Wave wave = Wave::Sine;
  Envelope envelope;
  float gain = 0.5f;
  float pan = 0;
  float detuneCents = 0;
  // FM: a sine modulator at frequency * fmRatio, index fmIndex decaying with time constant
  // fmDecay seconds (0: steady). Index 0 turns FM off.
  float fmRatio = 1;
  float fmIndex = 0;
  float fmDecay = 0;
};

enum class Filter { LowPass, HighPass, BandPass };

struct NoiseBurst {
  Envelope envelope;
  Filter filter = Filter::BandPass;
  float frequency = 2000;  // filter centre/corner at the start
  float endFrequency = 0;  // 0: fixed; else swept exponentially over the envelope's duration
  float q = 1;
  float gain = 0.2f;
  float pan = 0;
  float stereoWidth = 0;   // 0..1: how far the two channels get independent noise
  uint32_t seed = 1;
};

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  uint32_t state_;
};

// Second-order filter (RBJ cookbook), direct form I.
class Biquad {
 public:
  void Set(Filter type, float frequency, float q, int sampleRate);
  float Process(float x);

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

float NoteFrequency(int midiNote);  // 69 = A4 = 440 Hz

void AddTone(Buffer& buffer, float startSeconds, const Tone& tone);
void AddNoise(Buffer& buffer, float startSeconds, const NoiseBurst& burst);
// Repeats of the whole buffer `delay` seconds apart, each `feedback` times the last, mixed in
// at `mix`. Circular buffers wrap the repeats around.
void AddEcho(Buffer& buffer, float delaySeconds, float feedback, float mix, int repeats = 6);
// A filter over the whole buffer (circular buffers run it around the seam).
void FilterAll(Buffer& buffer, Filter type, float frequency, float q = 0.707f);
// Removes the mean of each channel: a plain subtraction for circular buffers; a window-shaped
// correction otherwise, so the clip still starts and ends at 0.
void RemoveDc(Buffer& buffer);
// Scales so the largest absolute sample is `peak` (silence stays silence).
void NormalizePeak(Buffer& buffer, float peak);
// RemoveDc then NormalizePeak: every generated clip ends with this.
void Finish(Buffer& buffer, float peak);

std::shared_ptr<AudioClip> ToClip(Buffer&& buffer, std::string name);

}  // namespace eng::synth
