/*
 * Makes two confetti emitters under this object and plays both on a win. Init fills only the
 * fields that are still null, so emitters or particle systems assigned beforehand are kept.
 */
#include "gameplay/GameVfxController.h"

#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "gameplay/content/GameEffects.h"
#include "engine/present/particles/ParticleSystem.h"

namespace nGameplay {

void GameVfxController::Init() {
  auto& world = GetObject().GetWorld();
  if (!leftEmitter) leftEmitter = &world.CreateObject("WinVfxLeft", &GetObject());
  if (!rightEmitter) rightEmitter = &world.CreateObject("WinVfxRight", &GetObject());
  if (!winVfxLeft) {
    winVfxLeft = &leftEmitter->AddComponent<eng::ParticleSystem>();
    winVfxLeft->LoadSettings(nContent::effects::kWinConfettiLeft);
  }
  if (!winVfxRight) {
    winVfxRight = &rightEmitter->AddComponent<eng::ParticleSystem>();
    winVfxRight->LoadSettings(nContent::effects::kWinConfettiRight);
  }
}

void GameVfxController::PlayWinVfx() {
  // The corners are read at each play, so the confetti follows a camera that has moved or zoomed
  // since. With no main camera the emitters play from where they stand.
  if (auto* camera = eng::Camera::Main()) {
    const eng::Vec3 left = camera->ViewportToWorld({0, 0});
    const eng::Vec3 right = camera->ViewportToWorld({1, 0});
    leftEmitter->GetTransform().SetPosition({left.x, left.y, 0});
    rightEmitter->GetTransform().SetPosition({right.x, right.y, 0});
  }
  if (winVfxLeft) winVfxLeft->Play();
  if (winVfxRight) winVfxRight->Play();
  ++played_;
}

}  // namespace nGameplay
