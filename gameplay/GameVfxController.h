#pragma once
// Win confetti: two emitters at the bottom corners of the camera view.
#include "ui/toolkit/Singleton.h"

namespace eng {
class ParticleSystem;
}

namespace nGameplay {

class GameVfxController : public lib::tarn::sSingleton<GameVfxController> {
 public:
  eng::Object* leftEmitter = nullptr;
  eng::Object* rightEmitter = nullptr;
  eng::ParticleSystem* winVfxLeft = nullptr;
  eng::ParticleSystem* winVfxRight = nullptr;

  void PlayWinVfx();
  int WinVfxCount() const { return played_; }

 protected:
  void Init() override;

 private:
  int played_ = 0;
};

}  // namespace nGameplay
