#pragma once
// A fresh engine over a headless 540 x 960 display with a main camera and a canvas of 1080 x 1920
// units matched to the width, a log capture, and helpers to build buttons and tap them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIInput.h"
#include "engine/present/ui/UIRect.h"

namespace toolkit_test {

class ToolkitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::UIInput::Reset();
    eng::Engine::Reset();
    eng::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(eng::Display::Init(options));
    eng::Object& camObject = eng::GetWorld().CreateObject("Camera");
    camera = &camObject.AddComponent<eng::Camera>();
    camera->SetOrthographicSize(10);
    eng::Object& canvasObject = eng::GetWorld().CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<eng::Canvas>();
  }
  void TearDown() override {
    eng::UIInput::Reset();
    eng::Engine::Reset();
    eng::Display::Shutdown();
  }

  // A 200 x 100 image element on the canvas at `position` (canvas units from the centre).
  eng::Object& AddElement(const std::string& name, eng::Vec2 position, eng::Object* parent = nullptr) {
    eng::Object& o = eng::GetWorld().CreateObject(name, parent ? parent : &canvas->GetObject());
    o.AddComponent<eng::UIRect>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, {200, 100});
    o.AddComponent<eng::UIImage>().SetColor({0.5f, 0.6f, 1.0f, 0.5f});
    return o;
  }

  // A full tap (press and release) on the element, handled in the next frame.
  static void Tap(const eng::Object& element) {
    eng::UIInput::InjectTap(eng::UIInput::CenterOf(*element.GetComponent<eng::UIRect>()));
    eng::FrameRunner::Run(1);
  }
  static void Press(const eng::Object& element) {
    eng::UIInput::InjectPress(eng::UIInput::CenterOf(*element.GetComponent<eng::UIRect>()));
    eng::FrameRunner::Run(1);
  }
  static void Release(const eng::Object& element) {
    eng::UIInput::InjectRelease(eng::UIInput::CenterOf(*element.GetComponent<eng::UIRect>()));
    eng::FrameRunner::Run(1);
  }

  eng::LogCapture log;
  eng::Camera* camera = nullptr;
  eng::Canvas* canvas = nullptr;
};

}  // namespace toolkit_test
