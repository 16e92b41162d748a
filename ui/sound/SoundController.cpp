/*
 * Owns the confetti and music sources, both routed through the game's mixer group, and mutes that
 * group from the stored sound switch. Init makes the sources, and Start subscribes to the switch
 * and applies it once. PlayMusicLoop and StopMusicLoop share one tween, musicFade_, and fadingOut_
 * tells a loop that is leaving from one that is staying.
 */
#include "ui/sound/SoundController.h"

#include "engine/core/Log.h"
#include "engine/present/audio/AudioClip.h"
#include "gameplay/GameMixer.h"
#include "gameplay/content/GameSounds.h"
#include "levels/GameManager.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/UiController.h"

namespace nController {

const std::shared_ptr<eng::AudioMixerGroup>& SoundController::GameMixer() { return nGameplay::GameMixer(); }

void SoundController::Init() {
  // Registered before the clips below are loaded by name.
  nContent::GameSounds::RegisterAll();
  volumeGroup = GameMixer();
  auto& world = GetObject().GetWorld();
  confetti = &world.CreateObject("Confetti", &GetObject()).AddComponent<eng::AudioSource>();
  confetti->SetClip(eng::AudioClip::Load(nContent::sounds::kConfetti));
  confetti->SetOutputGroup(volumeGroup);
  musicLoop = &world.CreateObject("MusicLoop", &GetObject()).AddComponent<eng::AudioSource>();
  musicLoop->SetClip(eng::AudioClip::Load(nContent::sounds::kMusicLoop));
  musicLoop->SetLoop(true);
  musicLoop->SetOutputGroup(volumeGroup);
}

void SoundController::Start() {
  soundSubscription_ = PersistentData::Sound().onValueChange.Subscribe([this] { UpdateMixerGroup(); });
  // The subscription reports changes, so the value already stored has to be applied here.
  UpdateMixerGroup();
}

// Both the subscription and the fade's completion capture this, so neither may outlive the
// controller.
void SoundController::OnSingletonDestroy() {
  if (soundSubscription_) PersistentData::Sound().onValueChange.Unsubscribe(soundSubscription_);
  musicFade_.Kill();
}

void SoundController::UpdateMixerGroup() {
  const bool on = PersistentData::Sound().Value();
  volumeGroup->SetFloat(eng::AudioMixerGroup::kVolumeParameter, on ? 0.0f : eng::AudioMixerGroup::kSilentDb);
}

void SoundController::PlayMusicLoop() {
  if (!musicLoop) return;
  // Playing and not on its way out: nothing to do. Still fading out (back in the game within the
  // fade): the fade turns round from where it is.
  if (musicLoop->IsPlaying() && !fadingOut_) return;
  musicFade_.Kill();
  fadingOut_ = false;
  // Only a stopped loop starts from silence. One caught fading out at, say, 0.04 climbs from there
  // to 0.1.
  if (!musicLoop->IsPlaying()) {
    musicLoop->SetVolume(0);
    musicLoop->Play();
  }
  musicFade_ = musicLoop->DOFade(kMusicVolume, kFadeSeconds);
}

void SoundController::StopMusicLoop() {
  if (!musicLoop || !musicLoop->IsPlaying() || fadingOut_) return;
  musicFade_.Kill();
  fadingOut_ = true;
  eng::Ref<eng::AudioSource> music(musicLoop);
  // Stopping at the end of the fade makes IsPlaying false, so the next PlayMusicLoop starts
  // afresh. The flag is cleared even when the source is already gone.
  musicFade_ = musicLoop->DOFade(0, kFadeSeconds).OnComplete([this, music] {
    fadingOut_ = false;
    if (auto* m = music.Get()) m->Stop();
  });
}

void SoundController::PlayConfetti() {
  if (confetti) confetti->Play();
}

}  // namespace nController
