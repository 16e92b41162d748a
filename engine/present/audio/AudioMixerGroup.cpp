/*
 * Computes the gain of a chain of mixer groups and pushes volume changes out to the live sources.
 * Groups keep decibels; linear gain is worked out on demand.
 */
#include "engine/present/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/present/audio/AudioSource.h"

namespace eng {

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name, std::shared_ptr<AudioMixerGroup> parent) {
  return std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), std::move(parent)));
}

// 20 dB is a factor of ten, so -20 gives 0.1. At the cutoff the formula would still give 0.0001,
// hence the explicit 0.
float AudioMixerGroup::DbToGain(float db) {
  if (db <= kSilentDb) return 0;
  return std::pow(10.0f, db / 20.0f);
}

float AudioMixerGroup::Gain() const {
  float gain = DbToGain(volumeDb_);
  // The parent is set only at construction, so the chain cannot form a loop.
  for (const AudioMixerGroup* group = parent_.get(); group && gain > 0; group = group->parent_.get())
    gain *= DbToGain(group->volumeDb_);
  return gain;
}

bool AudioMixerGroup::SetFloat(std::string_view parameter, float value) {
  if (parameter != kVolumeParameter) {
    Log::Warning("Mixer group \"" + name_ + "\" has no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
  }
  if (!std::isfinite(value)) {
    Log::Warning("Mixer group \"" + name_ + "\": volume must be a finite number of decibels");
    return false;
  }
  volumeDb_ = std::clamp(value, kSilentDb, kMaxDb);
  // Channels hold volumes already computed, so they must be set again.
  AudioSource::RefreshAllVolumes();
  return true;
}

bool AudioMixerGroup::GetFloat(std::string_view parameter, float& value) const {
  if (parameter != kVolumeParameter) {
    Log::Warning("Mixer group \"" + name_ + "\" has no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
  }
  value = volumeDb_;
  return true;
}

}  // namespace eng
