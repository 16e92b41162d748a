#pragma once
// A fresh engine over a headless display with a main camera and one canvas of 1080 x 1920
// reference units matched to the width: on the default 540 x 960 window one unit is half a
// pixel, and the camera (half-height 10) shows 48 pixels per world unit.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/present/Camera.h"
#include "engine/present/Capture.h"
#include "engine/present/Display.h"
#include "engine/present/Picture.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIInput.h"
#include "engine/present/ui/UIRect.h"

namespace eng::test {

class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override { Open(540, 960); }
  void TearDown() override {
    UIInput::Reset();
    Engine::Reset();
    Display::Shutdown();
  }

  void Open(int width, int height) {
    UIInput::Reset();
    Engine::Reset();
    DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    ASSERT_TRUE(Display::Init(options));
    Object& camObject = GetWorld().CreateObject("Camera");
    camera = &camObject.AddComponent<Camera>();
    camera->SetOrthographicSize(10);
    camera->SetBackgroundColor(Color::Black());
    Object& canvasObject = GetWorld().CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<Canvas>();
  }

  // A fixed-size element under `parent` (the canvas when null).
  UIRect& AddRect(const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
                  Object* parent = nullptr) {
    Object& o = GetWorld().CreateObject(name, parent ? parent : &canvas->GetObject());
    UIRect& rect = o.AddComponent<UIRect>();
    rect.Place(anchor, pivot, position, size);
    return rect;
  }
  // A plain coloured image filling a new element.
  UIImage& AddImage(const std::string& name, Vec2 position, Vec2 size, Color color, Object* parent = nullptr) {
    UIRect& rect = AddRect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size, parent);
    UIImage& image = rect.GetObject().AddComponent<UIImage>();
    image.SetColor(color);
    return image;
  }

  static PicturePtr Solid(Color color, int pixels = 10, SliceBorder border = {}) {
    std::vector<uint8_t> px(size_t(pixels) * size_t(pixels) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = uint8_t(color.r * 255);
      px[i + 1] = uint8_t(color.g * 255);
      px[i + 2] = uint8_t(color.b * 255);
      px[i + 3] = uint8_t(color.a * 255);
    }
    return Picture::FromTexture(Texture::FromPixels(pixels, pixels, std::move(px)), 100, {0.5f, 0.5f}, border);
  }

  static Image Frame() {
    FrameRunner::Run(1);
    return Capture::ReadScreen();
  }

  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.02f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
  EXPECT_NEAR(actual.h, expected.h, tolerance);
}

}  // namespace eng::test
