/*
 * Creates the "Game" mixer group on the first call and returns that same group ever after.
 */
#include "gameplay/GameMixer.h"

namespace nGameplay {

const std::shared_ptr<eng::AudioMixerGroup>& GameMixer() {
  static std::shared_ptr<eng::AudioMixerGroup> group = eng::AudioMixerGroup::Create("Game");
  return group;
}

}  // namespace nGameplay
