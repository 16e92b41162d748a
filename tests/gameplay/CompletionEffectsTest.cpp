// The effects of a completed tube: the confetti in the completed colour and the screen-border
// flash pinned to the edges of the view.
#include <vector>

#include "BoardFixture.h"
#include "engine/present/Camera.h"
#include "engine/present/particles/ParticleSystem.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/VfxBgBorder.h"
#include "gameplay/grid/AnchorPointWorldSpace.h"

using namespace testing_board;
using nGameplay::Tube;
using nGrid::AnchorPointWorldSpace;

namespace {

class CompletionEffectsTest : public BoardTest {
 protected:
  // One tube of the game's own template, sized to `capacity`.
  Tube& TemplateTube(int capacity) {
    auto& container = eng::GetWorld().CreateObject("TubeContainer");
    nGameplay::TubeContainer::AddPool(container, 1);
    Tube* tube = container.GetComponentsInChildren<Tube>(true).front();
    tube->GetObject().SetActive(true);
    tube->InitTubeSize(capacity);
    return *tube;
  }
  // Paper particles alive below the tube whose colour is `rgb` with the effect's own alpha.
  static int PaperOfColour(Tube& tube, eng::Color rgb) {
    int count = 0;
    for (auto* effect : tube.GetObject().GetComponentsInChildren<eng::ParticleSystem>(true)) {
      if (effect->Settings().picture != eng::ParticlePicture::Confetti) continue;
      const float alpha = effect->Settings().startColor.a;
      for (const auto& p : effect->Particles())
        count += p.color.r == rgb.r && p.color.g == rgb.g && p.color.b == rgb.b && p.color.a == alpha;
    }
    return count;
  }
  eng::Camera& MakeCamera(eng::Vec3 at, float halfHeight) {
    auto& object = eng::GetWorld().CreateObject("Main Camera");
    object.GetTransform().SetPosition(at);
    auto& camera = object.AddComponent<eng::Camera>();
    camera.SetOrthographicSize(halfHeight);
    return camera;
  }
};

TEST_F(CompletionEffectsTest, TheLargeConfettiThrowsPaperInTheCompletedColour) {
  const eng::Color green{0.2f, 0.8f, 0.3f, 1};
  Tube& tube = TemplateTube(5);
  ASSERT_TRUE(tube.view.playCompleteFx);
  tube.view.playCompleteFx(tube, green);
  EXPECT_GT(PaperOfColour(tube, green), 0);
  const eng::Color blue{0.1f, 0.3f, 0.9f, 1};
  tube.view.playCompleteFx(tube, blue);  // the next completion takes its own colour
  EXPECT_GT(PaperOfColour(tube, blue), 0);
}

TEST_F(CompletionEffectsTest, TheBorderFlashPinsItsAnchorsToTheViewWhenItPlays) {
  eng::Camera& camera = MakeCamera({0, 0, -10}, 8);
  auto& flash = eng::GetWorld().CreateObject("VfxBgBorder").AddComponent<vFx::VfxBgBorder>();
  eng::FrameRunner::Run(1);
  auto anchors = flash.GetObject().GetComponentsInChildren<AnchorPointWorldSpace>(true);
  ASSERT_EQ(anchors.size(), 3u) << "the bar and the two sides sit on anchors to the view";
  using Type = AnchorPointWorldSpace::AnchorType;
  const Type types[] = {Type::Bot, Type::Left, Type::Right};
  for (size_t i = 0; i < anchors.size(); ++i) EXPECT_EQ(anchors[i]->anchorType, types[i]) << i;

  // The camera moves and zooms (a board fitted again); the flash follows when it next plays,
  // also to an anchor placed elsewhere.
  camera.GetTransform().SetPosition({3, 4, -10});
  camera.SetOrthographicSize(12);
  anchors[0]->anchorType = Type::Top;
  flash.TriggerVfx();
  const eng::Vec2 viewport[] = {{0.5f, 1}, {0, 0.5f}, {1, 0.5f}};
  for (size_t i = 0; i < anchors.size(); ++i) {
    const eng::Vec3 expected = camera.ViewportToWorld(viewport[i]);
    const eng::Vec3 at = anchors[i]->GetTransform().Position();
    EXPECT_NEAR(at.x, expected.x, 1e-4f) << i;
    EXPECT_NEAR(at.y, expected.y, 1e-4f) << i;
    EXPECT_EQ(at.z, 0) << i;
  }
  EXPECT_NEAR(flash.vfxBgBorder->Settings().startSizeMultiplier.x, camera.VisibleWidth() + 2, 1e-4f);
  for (auto* side : flash.vfxSide) EXPECT_NEAR(side->Settings().startSizeMultiplier.x, camera.VisibleHeight() + 2, 1e-4f);
  EXPECT_TRUE(flash.vfxBgBorder->IsPlaying());
}

}  // namespace
