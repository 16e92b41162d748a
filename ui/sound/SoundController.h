#pragma once
// Mutes or restores all game audio from the persisted sound switch, and plays the in-game
// music loop (with its fades) and the win confetti sound. The UI controller fades the music
// in with the in-game screen (not in the capture build) and out with the menu. Every game sound routes through the
// mixer group `volumeGroup`, whose "Volume" parameter is 0 dB with sound on, -80 dB with it off.
#include <memory>

#include "engine/core/Signal.h"
#include "engine/core/Tween.h"
#include "engine/present/audio/AudioMixerGroup.h"
#include "engine/present/audio/AudioSource.h"
#include "playerdata/Notification.h"
#include "ui/panels/UiState.h"
#include "ui/toolkit/Singleton.h"

namespace nController {

class SoundController : public lib::tarn::sSingleton<SoundController> {
 public:
  static constexpr float kMusicVolume = 0.1f;
  static constexpr float kFadeSeconds = 1.0f;

  // The game's mixer group; sources made before the controller exist route through it too.
  static const std::shared_ptr<eng::AudioMixerGroup>& GameMixer();

  std::shared_ptr<eng::AudioMixerGroup> volumeGroup;
  eng::AudioSource* confetti = nullptr;
  eng::AudioSource* musicLoop = nullptr;

  void Start() override;
  void PlayMusicLoop();
  void StopMusicLoop();
  void PlayConfetti();
  void UpdateMixerGroup();

 protected:
  void Init() override;
  void OnSingletonDestroy() override;

 private:
  lib::tarn::PersistentDataObject::Notification::Handle soundSubscription_{};
  eng::Tween musicFade_;
  bool fadingOut_ = false;
};

}  // namespace nController
