#pragma once
// A fresh engine over a small headless display, with a main camera at the origin.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/present/Camera.h"
#include "engine/present/Capture.h"
#include "engine/present/Display.h"
#include "engine/present/Picture.h"
#include "engine/present/SpriteRenderer.h"

namespace eng::test {

class PresentFixture : public ::testing::Test {
 protected:
  // 100 x 200 pixels with an orthographic half-height of 10: exactly 10 pixels per unit, and
  // the world origin at pixel (50, 100).
  void SetUp() override { Open(100, 200, 10); }
  void TearDown() override {
    Engine::Reset();
    Display::Shutdown();
  }

  void Open(int width, int height, float halfHeight) {
    Engine::Reset();
    DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    ASSERT_TRUE(Display::Init(options));
    Object& camObject = GetWorld().CreateObject("Camera");
    camera = &camObject.AddComponent<Camera>();
    camera->SetOrthographicSize(halfHeight);
    camera->SetBackgroundColor(Color::Black());
  }

  // A one-colour square texture as a picture of `units` world units at 10 pixels per unit.
  static PicturePtr Solid(Color color, int pixels = 10, SliceBorder border = {}) {
    std::vector<uint8_t> px(size_t(pixels) * pixels * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = uint8_t(color.r * 255);
      px[i + 1] = uint8_t(color.g * 255);
      px[i + 2] = uint8_t(color.b * 255);
      px[i + 3] = uint8_t(color.a * 255);
    }
    return Picture::FromTexture(Texture::FromPixels(pixels, pixels, std::move(px)), 10, {0.5f, 0.5f}, border);
  }

  SpriteRenderer& AddSprite(const std::string& name, PicturePtr picture, Vec3 position, int order = 0) {
    Object& o = GetWorld().CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& sprite = o.AddComponent<SpriteRenderer>(std::move(picture));
    sprite.SetDrawOrder(order);
    return sprite;
  }

  static Image Frame() {
    FrameRunner::Run(1);
    return Capture::ReadScreen();
  }

  Camera* camera = nullptr;
};

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};

}  // namespace eng::test
