/*
 * Lays out the board in world units and gives its balls their tap behaviour. BuildDemoScene puts
 * the camera at its resting size first, because MakeArt measures that camera to pick the pixel
 * size of the shared pictures. AddTube then turns each row of kBoard into a glass with child
 * balls, and Hop moves a ball when it is tapped. The start zoom comes last.
 */
#include "DemoScene.h"
#include "DemoUI.h"

#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TransformTweens.h"
#include "engine/present/Camera.h"
#include "engine/present/Input.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/particles/ParticleSystem.h"
#include "gameplay/content/BoardPictures.h"
#include "gameplay/content/GameEffects.h"

namespace demo {

using namespace eng;

namespace {

constexpr float kViewHalfHeight = 8;
constexpr float kSlotSpacing = 1.2f;
constexpr float kBallDiameter = 1.04f;
constexpr float kTubeWidth = 1.36f;
// Sets the glass height only. Rows in kBoard must keep to it: a fifth ball would sit at 0.62 + 4 ×
// 1.2 = 5.42, past the glass's 5.3.
constexpr int kTubeCapacity = 4;
constexpr float kTubeSpacing = 2.0f;
constexpr float kBoardBottom = -3.2f;

enum DrawOrders { kBackground = -100, kTubeOrder = 0, kBallOrder = 1, kGlassOrder = 2 };

// Indexed by the numbers in kBoard, in step with Art::balls, so board entries must stay within 0
// to 3.
const std::array<Color, 4> kBallColours = {Color::FromBytes(235, 64, 72), Color::FromBytes(52, 152, 240),
                                           Color::FromBytes(255, 196, 40), Color::FromBytes(70, 200, 110)};

// Starting board: colour index per slot, bottom first.
const std::array<std::vector<int>, 4> kBoard = {{{0, 1, 2, 0}, {1, 3, 3, 2}, {2, 0, 1}, {3}}};

// A ball hops straight up and back when tapped, with a burst of its colour where it was.
class Hop : public Component, public TapHandler {
 public:
  void OnTap(const TapEvent&) override {
    // The target is taken from the current position, so a hop begun in mid-air would come back to
    // that height instead of the slot.
    if (hopping_) return;
    hopping_ = true;
    if (auto* burst = GetObject().GetComponent<ParticleSystem>()) burst->Play();
    Transform& t = GetTransform();
    // One loop up and one back, 0.22 seconds each, so the flag clears after about 0.44 seconds.
    DOMove(t, t.Position() + Vec3{0, 1.5f, 0}, 0.22f)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([this] { hopping_ = false; });
  }

 private:
  bool hopping_ = false;
};

struct Art {
  PicturePtr background;
  PicturePtr tube;
  std::array<PicturePtr, 4> balls;
};

Art MakeArt(const Camera& camera) {
  const float ppu = PictureMaker::PixelsPerUnitOnScreen(camera);
  Art art;
  // Larger than the resting view, so the zoom-in on start never shows its edges.
  art.background = PictureMaker::Gradient(PictureMaker::PixelsFor(camera.VisibleWidth() * 1.3f, ppu),
                                          PictureMaker::PixelsFor(camera.VisibleHeight() * 1.3f, ppu),
                                          Color::FromBytes(44, 36, 92), Color::FromBytes(16, 20, 44), ppu);
  // 1.2 × 4 + 0.5 = 5.3 units. AddTube repeats this sum for the size drawn, so change both
  // together.
  const float tubeHeight = kSlotSpacing * kTubeCapacity + 0.5f;
  art.tube = nContent::BoardPictures::GlassTube(PictureMaker::PixelsFor(kTubeWidth, ppu), PictureMaker::PixelsFor(tubeHeight, ppu),
                                     ppu);
  for (size_t i = 0; i < art.balls.size(); ++i)
    art.balls[i] = nContent::BoardPictures::ShadedBall(PictureMaker::PixelsFor(kBallDiameter, ppu), kBallColours[i], ppu);
  return art;
}

void AddTube(World& world, const Art& art, float x, const std::vector<int>& balls) {
  Object& tube = world.CreateObject("Tube");
  tube.GetTransform().SetPosition({x, kBoardBottom, 0});
  const float height = kSlotSpacing * kTubeCapacity + 0.5f;
  // The glass is drawn over the balls so its shine lies on them.
  auto& glass = tube.AddComponent<SpriteRenderer>(art.tube);
  glass.SetDrawMode(SpriteDrawMode::Sliced);
  glass.SetSize({kTubeWidth, height});
  glass.SetDrawOrder(kGlassOrder);
  for (size_t slot = 0; slot < balls.size(); ++slot) {
    Object& ball = world.CreateObject("Ball", &tube);
    // Relative to the tube: centres at 0.62, 1.82, 3.02 and 4.22, which leaves 0.16 between
    // neighbouring balls.
    ball.GetTransform().SetLocalPosition({0, 0.62f + kSlotSpacing * float(slot), 0});
    ball.AddComponent<SpriteRenderer>(art.balls[size_t(balls[slot])]).SetDrawOrder(kBallOrder);
    ball.AddComponent<BoxCollider2D>(Vec2{kBallDiameter, kBallDiameter});
    ball.AddComponent<Hop>();
    auto& burst = ball.AddComponent<ParticleSystem>();
    burst.LoadSettings(nContent::effects::kColorBurst);
    // Set after the shared settings are loaded, so the ball's own colour has the last word.
    burst.SetStartRgb(kBallColours[size_t(balls[slot])]);
  }
}

}  // namespace

void BuildDemoScene(World& world) {
  Object& cameraObject = world.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.SetOrthographicSize(kViewHalfHeight);
  camera.SetBackgroundColor(Color::FromBytes(16, 20, 44));
  const Art art = MakeArt(camera);  // built for the resting view, so it is shown 1:1

  Object& background = world.CreateObject("Background");
  background.AddComponent<SpriteRenderer>(art.background).SetDrawOrder(kBackground);

  // Centres the row on x = 0: four tubes 2 apart stand at -3, -1, 1 and 3.
  const float firstX = -kTubeSpacing * (float(kBoard.size()) - 1) / 2;
  for (size_t i = 0; i < kBoard.size(); ++i) AddTube(world, art, firstX + kTubeSpacing * float(i), kBoard[i]);

  BuildDemoUI(world);  // title in three scripts and a button, over the board

  // The view settles in from a little further out.
  camera.SetOrthographicSize(kViewHalfHeight * 1.15f);
  // Runs from 9.2 to 8, dipping slightly below 8 before it settles.
  DOOrthoSize(camera, kViewHalfHeight, 0.6f).SetEase(Ease::OutBack);
}

}  // namespace demo
