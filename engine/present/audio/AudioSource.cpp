/*
 * Plays clips as a list of voices, each pairing a pitched clip with a mixer channel and a start
 * time. Starting a voice hands it to AudioSystem; whether it still sounds is judged from the
 * engine clock, not the mixer. Ended voices are marked by id 0 and then erased. Live sources form
 * a global list through which a mixer group change reaches their channels, and neither the list
 * nor the voices are locked.
 */
#include "engine/present/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/present/audio/AudioClip.h"
#include "engine/present/audio/AudioMixerGroup.h"
#include "engine/present/audio/AudioSystem.h"

namespace eng {
namespace {

// Every live source, as a plain list (no static object to outlive: sources may be destroyed
// by the engine's teardown at exit, after other statics are gone).
struct SourceLink {
  AudioSource* source;
  SourceLink* next;
};
SourceLink* gSources = nullptr;

void Link(AudioSource* source) { gSources = new SourceLink{source, gSources}; }

void Unlink(AudioSource* source) {
  // Walks the pointers that lead to each node, so removing the head needs no special case.
  for (SourceLink** link = &gSources; *link; link = &(*link)->next) {
    if ((*link)->source != source) continue;
    SourceLink* gone = *link;
    *link = gone->next;
    delete gone;
    return;
  }
}

}  // namespace

AudioSource::AudioSource() { Link(this); }

AudioSource::~AudioSource() {
  // Halts the channels while the voices still hold their clips.
  Stop();
  Unlink(this);
}

void AudioSource::RefreshAllVolumes() {
  for (SourceLink* link = gSources; link; link = link->next) link->source->ApplyVolumes();
}

void AudioSource::SetVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolumes();
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  pitch_ = std::clamp(pitch, AudioClip::kMinPitch, AudioClip::kMaxPitch);
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
  group_ = std::move(group);
  ApplyVolumes();
}

float AudioSource::EffectiveVolume() const {
  const float gain = group_ ? group_->Gain() : 1.0f;
  // Group gain above 1 can only make up for a lowered source volume: 0.5 at +20 dB is 5, clamped
  // to 1.
  return std::clamp(volume_ * gain, 0.0f, 1.0f);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Cannot play the audio source of \"" + Name() + "\": it is not active and enabled");
    return;
  }
  if (!clip_) {
    Log::Warning("Audio source of \"" + Name() + "\" has no clip to play");
    return;
  }
  // Only the main voice is ended, so one-shots play on. EndVoice just marks it; the next call
  // erases it.
  if (Voice* main = MainVoice()) EndVoice(*main);
  DropFinishedVoices();
  StartVoice(clip_, 1.0f, loop_, true);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Cannot play the audio source of \"" + Name() + "\": it is not active and enabled");
    return;
  }
  if (!clip) {
    Log::Warning("Audio source of \"" + Name() + "\" was given no clip for a one-shot");
    return;
  }
  DropFinishedVoices();
  // The scale has no upper limit, and a non-finite one counts as 1.
  StartVoice(clip, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f, false, /*main=*/false);
}

void AudioSource::StartVoice(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool loop, bool main) {
  Voice voice;
  voice.id = AudioSystem::NextVoiceId();
  voice.clip = clip->AtPitch(pitch_);
  voice.startTime = Time::UnscaledTime();
  // Length after pitch: a 2 second clip at pitch 2 lasts about 1 second.
  voice.length = voice.clip->Length();
  voice.volumeScale = volumeScale;
  // A looping voice counts as sounding until stopped, so an empty clip must not loop; this also
  // keeps PlaybackTime from dividing by zero.
  voice.loop = loop && voice.length > 0;
  voice.main = main;
  // The voice is stored even when the channel is negative, so timing works without a device.
  voice.channel = AudioSystem::Get().Play(*voice.clip, voice.loop, EffectiveVolume() * volumeScale, voice.id);
  voices_.push_back(std::move(voice));
}

void AudioSource::EndVoice(Voice& voice) {
  // A source may be destroyed after the audio system, hence the Alive test.
  if (voice.channel >= 0 && AudioSystem::Alive()) AudioSystem::Get().Halt(voice.channel, voice.id);
  voice.channel = -1;
  voice.id = 0;  // marks it for removal
}

void AudioSource::Stop() {
  for (Voice& voice : voices_) EndVoice(voice);
  voices_.clear();
}

bool AudioSource::Sounding(const Voice& voice) const {
  if (voice.id == 0) return false;
  return voice.loop || Time::UnscaledTime() - voice.startTime < double(voice.length);
}

void AudioSource::DropFinishedVoices() {
  // Halting comes before erasing, since the channel number is lost with the voice.
  for (Voice& voice : voices_)
    if (!Sounding(voice)) EndVoice(voice);
  std::erase_if(voices_, [](const Voice& voice) { return voice.id == 0; });
}

bool AudioSource::IsPlaying() const {
  return std::any_of(voices_.begin(), voices_.end(), [this](const Voice& voice) { return Sounding(voice); });
}

AudioSource::Voice* AudioSource::MainVoice() {
  for (Voice& voice : voices_)
    if (voice.main && voice.id != 0) return &voice;
  return nullptr;
}

const AudioSource::Voice* AudioSource::MainVoice() const { return const_cast<AudioSource*>(this)->MainVoice(); }

float AudioSource::PlaybackTime() const {
  const Voice* main = MainVoice();
  if (!main || !Sounding(*main)) return 0;
  const double elapsed = Time::UnscaledTime() - main->startTime;
  // 2.5 seconds into a 1 second loop reads as 0.5.
  return float(main->loop ? std::fmod(elapsed, double(main->length)) : elapsed);
}

int AudioSource::DeviceVolume() const {
  const Voice* main = MainVoice();
  if (!main || main->channel < 0 || !AudioSystem::Alive()) return -1;
  return AudioSystem::Get().DeviceVolume(main->channel, main->id);
}

void AudioSource::ApplyVolumes() {
  if (voices_.empty() || !AudioSystem::Alive()) return;
  const float heard = EffectiveVolume();
  // Each voice's own scale is applied again, so one-shots keep their level relative to the source.
  for (const Voice& voice : voices_)
    if (voice.channel >= 0) AudioSystem::Get().SetGain(voice.channel, voice.id, heard * voice.volumeScale);
}

Tween AudioSource::DOFade(float endVolume, float duration) {
  // Every step goes through SetVolume, so it is clamped and reaches playing voices at once.
  return TweenSystem::Instance()
      .To([this] { return volume_; }, [this](float volume) { SetVolume(volume); }, endVolume, duration)
      .SetTarget(static_cast<const Trackable*>(this));
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// Clears out finished one-shots, which would otherwise pile up until the next play or stop.
void AudioSource::Update() { DropFinishedVoices(); }

// Voices are discarded, not paused: enabling again starts from the beginning, and only with play
// on awake set.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
