#include "gameplay/GameVfxController.h"

#include "engine/core/Log.h"
#include "engine/present/Camera.h"

namespace nGameplay {

void GameVfxController::Init() {
  auto& world = GetObject().GetWorld();
  if (!leftEmitter) leftEmitter = &world.CreateObject("WinVfxLeft", &GetObject());
  if (!rightEmitter) rightEmitter = &world.CreateObject("WinVfxRight", &GetObject());
}

void GameVfxController::PlayWinVfx() {
  if (auto* camera = eng::Camera::Main()) {
    const eng::Vec3 left = camera->ViewportToWorld({0, 0});
    const eng::Vec3 right = camera->ViewportToWorld({1, 0});
    leftEmitter->GetTransform().SetPosition({left.x, left.y, 0});
    rightEmitter->GetTransform().SetPosition({right.x, right.y, 0});
  }
  ++played_;
}

}  // namespace nGameplay
