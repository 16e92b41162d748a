#pragma once
// Shared set-up of the audio tests: a fresh engine, and clips made by code.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/audio/AudioClip.h"
#include "engine/present/audio/AudioSystem.h"

namespace audiotest {

// A sine tone of `seconds` at `frequency`, mono at 44.1 kHz.
inline std::shared_ptr<eng::AudioClip> Sine(float seconds, float frequency = 440, const char* name = "sine") {
  const int rate = eng::AudioClip::kDefaultSampleRate;
  std::vector<float> samples(size_t(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(6.2831853f * frequency * float(i) / rate);
  return eng::AudioClip::FromSamples(name, std::move(samples), 1, rate);
}

// Runs each test with a real (dummy-driver) device and again with no device at all: the
// logical behaviour must be the same.
class AudioDeviceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    eng::AudioSystem::Get().SetDeviceAllowed(GetParam());
  }
  void TearDown() override {
    eng::Engine::Reset();
    eng::AudioSystem::Get().SetDeviceAllowed(true);
  }
  bool WithDevice() const { return GetParam(); }
};

inline std::string DeviceName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Device" : "NoDevice"; }

}  // namespace audiotest
