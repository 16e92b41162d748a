#pragma once
// A component that plays clips: one main clip (Play/Stop, optionally looping) and any number of
// fire-and-forget one-shots on top. Volume and the output group's volume apply at once to all
// of it; pitch applies from the next play (the clip is resampled, see AudioClip::AtPitch).
//
// Timing follows the engine clock (unscaled time, like any sound, so a paused game time does not
// freeze it): IsPlaying() is true from Play() until the pitched clip's length has passed, or
// until Stop(), with or without an audio device. A source stops when it is disabled or destroyed.
//
//   auto& music = object.AddComponent<eng::AudioSource>();
//   music.SetClip(eng::AudioClip::Load("Sounds/theme"));
//   music.SetLoop(true);
//   music.SetVolume(0);
//   music.Play();
//   music.DOFade(0.1f, 1.0f);  // a tween with the source as its target
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

  // 0..1 (clamped); heard at once on everything the source plays.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  // Playback speed (AudioClip::kMinPitch..kMaxPitch); from the next Play or PlayOneShot.
  void SetPitch(float pitch);
  float Pitch() const { return pitch_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }
  // Plays the clip each time the source becomes active and enabled.
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);
  const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return group_; }

  // Starts the clip from its beginning (restarting it when already playing).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // The main clip or any one-shot is still sounding.
  bool IsPlaying() const;
  // Plays a clip once on top of whatever plays, at volume * volumeScale; Stop ends it too.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // Seconds into the main clip as played (at its pitch, wrapped when looping); 0 when stopped.
  float PlaybackTime() const;
  // Volume heard: the source volume times the output group's gain.
  float EffectiveVolume() const;
  // The mixer channel volume of the main clip (0..AudioSystem::kMaxDeviceVolume), or -1 when
  // no channel plays it (stopped, or no device).
  int DeviceVolume() const;
  size_t VoiceCount() const { return voices_.size(); }

  // Fades the volume to `endVolume` over `duration` seconds on the tween system; the tween's
  // target is this source, so TweenSystem::KillTarget(&source) cancels it.
  Tween DOFade(float endVolume, float duration);

  // Re-applies the heard volume of every live source (a mixer group changed).
  static void RefreshAllVolumes();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;  // as heard, pitch applied
    double startTime = 0;                   // engine clock (unscaled seconds)
    float length = 0;
    float volumeScale = 1;
    bool loop = false;
    bool main = false;
    int channel = -1;
  };

  Voice* MainVoice();
  const Voice* MainVoice() const;
  bool Sounding(const Voice& voice) const;
  void StartVoice(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool loop, bool main);
  void EndVoice(Voice& voice);
  void DropFinishedVoices();
  void ApplyVolumes();

  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> group_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  std::vector<Voice> voices_;
};

}  // namespace eng
