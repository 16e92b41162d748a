#include "ui/sound/SoundController.h"

#include "engine/core/Log.h"
#include "engine/present/audio/AudioClip.h"
#include "gameplay/content/GameSounds.h"
#include "playerdata/PersistentData.h"

namespace nController {

const std::shared_ptr<eng::AudioMixerGroup>& SoundController::GameMixer() {
  static std::shared_ptr<eng::AudioMixerGroup> group = eng::AudioMixerGroup::Create("Game");
  return group;
}

void SoundController::Init() {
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
  UpdateMixerGroup();
}

void SoundController::OnSingletonDestroy() {
  if (soundSubscription_) PersistentData::Sound().onValueChange.Unsubscribe(soundSubscription_);
  musicFade_.Kill();
}

void SoundController::UpdateMixerGroup() {
  const bool on = PersistentData::Sound().Value();
  volumeGroup->SetFloat(eng::AudioMixerGroup::kVolumeParameter, on ? 0.0f : eng::AudioMixerGroup::kSilentDb);
}

void SoundController::PlayMusicLoop() {
  if (!musicLoop || musicLoop->IsPlaying()) return;
  musicFade_.Kill();
  musicLoop->SetVolume(0);
  musicLoop->Play();
  musicFade_ = musicLoop->DOFade(kMusicVolume, kFadeSeconds);
}

void SoundController::StopMusicLoop() {
  if (!musicLoop || !musicLoop->IsPlaying()) return;
  musicFade_.Kill();
  eng::Ref<eng::AudioSource> music(musicLoop);
  musicFade_ = musicLoop->DOFade(0, kFadeSeconds).OnComplete([music] {
    if (auto* m = music.Get()) m->Stop();
  });
}

void SoundController::PlayConfetti() {
  if (confetti) confetti->Play();
}

}  // namespace nController
