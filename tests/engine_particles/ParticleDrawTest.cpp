#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/present/Camera.h"
#include "engine/present/Capture.h"
#include "engine/present/Display.h"
#include "engine/present/Renderer.h"
#include "engine/present/particles/ParticleSystem.h"

namespace {
using namespace eng;

// A 100 x 200 headless display seeing 10 pixels per world unit, the origin at pixel (50, 100).
class ParticleDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    DisplayOptions options;
    options.headless = true;
    options.width = 100;
    options.height = 200;
    ASSERT_TRUE(Display::Init(options));
    auto& camera = GetWorld().CreateObject("camera").AddComponent<Camera>();
    camera.SetOrthographicSize(10);
    camera.SetBackgroundColor(Color::Black());
  }
  void TearDown() override {
    Engine::Reset();
    Display::Shutdown();
  }

  static ParticleSettings Squares(int count, Color color, float size) {
    ParticleSettings s;
    s.lifetime = 10;
    s.speed = 0;
    s.startSize = size;
    s.startColor = color;
    s.picture = ParticlePicture::Square;
    s.bursts = {{0, Range(float(count))}};
    return s;
  }
};

TEST_F(ParticleDraw, ParticlesDrawWhereTheyAreInOneCallAtTheirDrawOrder) {
  auto& red = GetWorld().CreateObject("red").AddComponent<ParticleSystem>(Squares(20, {1, 0, 0}, 2));
  red.SetDrawOrder(5);
  Object& greenObject = GetWorld().CreateObject("green");
  greenObject.GetTransform().SetPosition({0.5f, 0, 0});
  auto& green = greenObject.AddComponent<ParticleSystem>(Squares(1, {0, 1, 0}, 2));
  green.SetDrawOrder(1);
  red.Play();
  green.Play();
  FrameRunner::Run(1);
  const Image image = Capture::ReadScreen();
  EXPECT_EQ(image.At(50, 100), (Pixel{255, 0, 0, 255}));  // red in front where both cover
  EXPECT_EQ(image.At(63, 100), (Pixel{0, 255, 0, 255}));  // only green reaches here
  EXPECT_EQ(image.At(50, 130), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(Renderer::LastStats().drawCalls, 2);  // 21 particles, one call per effect
}

TEST_F(ParticleDraw, StretchedBarCoversTheWidthItIsGiven) {
  ParticleSettings s = Squares(1, {1, 1, 1}, 1);
  s.startSizeMultiplier = {1, 0.4f};
  auto& bar = GetWorld().CreateObject("bar").AddComponent<ParticleSystem>(s);
  bar.SetStartSizeMultiplierX(6);  // 60 pixels wide, 4 high
  bar.Play();
  FrameRunner::Run(1);
  const Image image = Capture::ReadScreen();
  EXPECT_EQ(image.At(22, 100), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(image.At(77, 100), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(image.At(17, 100), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(image.At(50, 104), (Pixel{0, 0, 0, 255}));
}

}  // namespace
