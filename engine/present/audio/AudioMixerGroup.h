#pragma once
// A mixer group: sources routed through it (directly or through a child group) are heard at the
// group's volume. The volume is the exposed parameter "Volume", in decibels: 0 dB leaves the
// sound as it is, kSilentDb (-80 dB) and below silence it. A change reaches every routed source
// at once, also while it plays; nothing is stopped or restarted.
//
//   auto master = eng::AudioMixerGroup::Create("Master");
//   source.SetOutputGroup(master);
//   master->SetFloat("Volume", -80);  // mute
//   master->SetFloat("Volume", 0);    // restore
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class AudioMixerGroup {
 public:
  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;
  static constexpr const char* kVolumeParameter = "Volume";

  static std::shared_ptr<AudioMixerGroup> Create(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& Parent() const { return parent_; }

  // Exposed parameters by name. An unknown name or a non-finite value is logged and answered
  // with false; the volume is clamped to [kSilentDb, kMaxDb].
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;

  float VolumeDb() const { return volumeDb_; }
  // Linear gain of this group and its parents (0 when any of them is at kSilentDb).
  float Gain() const;
  static float DbToGain(float db);

 private:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
      : name_(std::move(name)), parent_(std::move(parent)) {}

  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  float volumeDb_ = 0;
};

}  // namespace eng
