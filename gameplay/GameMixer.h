#pragma once
// The mixer group every game sound plays through; the sound switch mutes it (see the sound
// controller). Sources made before the sound controller exists route through it too.
#include <memory>

#include "engine/present/audio/AudioMixerGroup.h"

namespace nGameplay {

const std::shared_ptr<eng::AudioMixerGroup>& GameMixer();

}  // namespace nGameplay
