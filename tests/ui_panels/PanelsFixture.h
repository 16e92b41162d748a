/*
 * Builds the small world the panel tests run in. SetUp clears input and engine, opens the display,
 * then adds camera, canvas, controller and backdrop; AddScreen hangs test screens under that
 * canvas, and Tap sends a press through the input system and runs the frame that handles it. The
 * pointers kept here refer to objects of the engine's world, so they hold only until the next
 * engine reset.
 */
#pragma once
// A fresh engine over a headless 540 x 960 display with a UI canvas that carries the UI
// controller, and screens made to order: any state, with or without show and hide tweens,
// each with one button that counts its clicks.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TweenRecord.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIInput.h"
#include "engine/present/ui/UIRect.h"
#include "ui/panels/PanelUI.h"
#include "ui/panels/UiController.h"
#include "ui/toolkit/TweenAnimation.h"

namespace panels_test {

using lib::tarn::UI::BaseUI::PanelUI;
using nUI::nUIState;
using nUI::UiController;

// A screen of `state` whose show and hide tweens last the given seconds (0: no tween).
class TestScreen : public PanelUI {
 public:
  // The durations are only stored here; Build reads them when it adds the tweens.
  TestScreen(nUIState state, float showSeconds, float hideSeconds)
      : state_(state), showSeconds_(showSeconds), hideSeconds_(hideSeconds) {}

  std::optional<nUIState> ScreenState() const override { return state_; }
  // False also before the panel group exists.
  bool Visible() const { return panelGroup && panelGroup->ActiveSelf(); }

  eng::Object* button = nullptr;
  int clicks = 0;

 protected:
  void Build() override {
    button = &GetObject().GetWorld().CreateObject("Button", panelGroup);
    button->AddComponent<eng::UIRect>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    button->AddComponent<eng::UIImage>();
    button->AddComponent<eng::UIButtonBase>().onClick.Add([this] { ++clicks; });
    // Showing fades the button from 0 to 1 and hiding from 1 to 0; the panel's ids tell the two
    // tweens apart.
    AddTween(SHOW_TWEEN_ID, showSeconds_, 0, 1);
    AddTween(HIDE_TWEEN_ID, hideSeconds_, 1, 0);
  }

 private:
  void AddTween(const char* id, float seconds, float from, float to) {
    // No component is added at all, so the screen has no tween under that id.
    if (seconds <= 0) return;
    eng::TweenRecord record;
    record.id = id;
    // The target is a path of object names, so "Button" must match the name given in Build.
    record.target = "PanelGroup/Button";
    record.kind = eng::TweenKind::Fade;
    record.from = eng::TweenValue::Of(from);
    record.to = eng::TweenValue::Of(to);
    record.duration = seconds;
    GetObject().AddComponent<lib::tarn::UI::Tween::TweenAnimation>(record);
  }

  nUIState state_;
  float showSeconds_, hideSeconds_;
};

class PanelsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::UIInput::Reset();
    eng::Engine::Reset();
    eng::DisplayOptions options;
    options.headless = true;
    // If the display does not open, the rest of SetUp is skipped and the test body does not run.
    ASSERT_TRUE(eng::Display::Init(options));
    eng::GetWorld().CreateObject("Camera").AddComponent<eng::Camera>();
    canvasObject = &eng::GetWorld().CreateObject("Canvas");
    canvasObject->AddComponent<eng::Canvas>();
    ui = &canvasObject->AddComponent<UiController>();
    backdrop = &eng::GetWorld().CreateObject("Backdrop", canvasObject);
    backdrop->AddComponent<eng::UIRect>().Stretch();
    ui->bgUI = backdrop;
  }
  void TearDown() override {
    eng::UIInput::Reset();
    eng::Engine::Reset();
    eng::Display::Shutdown();
  }

  // The object takes its name from the state, so two screens of one state share a name; keep the
  // returned reference to tell them apart.
  TestScreen& AddScreen(nUIState state, float showSeconds = 0, float hideSeconds = 0) {
    eng::Object& object = eng::GetWorld().CreateObject(nUI::ToString(state), canvasObject);
    object.AddComponent<eng::UIRect>().Stretch();
    return object.AddComponent<TestScreen>(state, showSeconds, hideSeconds);
  }

  // The element must carry a UIRect, because its centre is where the tap lands. The injected tap
  // takes effect in the frame run right after it.
  static void Tap(const eng::Object& element) {
    eng::UIInput::InjectTap(eng::UIInput::CenterOf(*element.GetComponent<eng::UIRect>()));
    eng::FrameRunner::Run(1);
  }

  // As a member it exists before SetUp begins and until after TearDown ends.
  eng::LogCapture log;
  eng::Object* canvasObject = nullptr;
  eng::Object* backdrop = nullptr;
  UiController* ui = nullptr;
};

}  // namespace panels_test
