#pragma once
// The screen-border flash played when a tube completes: glowing bars along the edges of the
// camera view, stretched to the view's size at the moment they play.
#include <vector>

#include "gameplay/grid/AnchorPointWorldSpace.h"
#include "ui/toolkit/Singleton.h"

namespace eng {
class Camera;
class ParticleSystem;
}  // namespace eng

namespace vFx {

class VfxBgBorder : public lib::tarn::sSingleton<VfxBgBorder> {
 public:
  eng::Camera* mainCamera = nullptr;
  // Emitters pinned to the view: the bottom edge (the border bar), then the left and right sides.
  std::vector<nGrid::AnchorPointWorldSpace*> anchors;
  eng::ParticleSystem* vfxBgBorder = nullptr;
  std::vector<eng::ParticleSystem*> vfxSide;

  void Start() override;
  void TriggerVfx();
  int TriggerCount() const { return triggered_; }

 protected:
  void Init() override;

 private:
  int triggered_ = 0;
};

}  // namespace vFx
