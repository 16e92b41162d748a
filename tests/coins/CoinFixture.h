#pragma once
// A fresh engine over a headless 540 x 960 display with a main camera, the game's canvas
// (1080 x 1920 units), a settings store of its own, three plain screens and the coin counter
// built on them as the game builds it. Only `shownA` and `shownB` are listed for the counter.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIInput.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "playerdata/PersistentData.h"
#include "playerdata/StoreLayout.h"
#include "tests/support/TempFolder.h"
#include "ui/coins/CoinController.h"
#include "ui/coins/CoinCounter.h"
#include "ui/panels/PanelUI.h"

namespace coins_test {

using nController::PersistentData;
using nUI::nButtonCoin::CoinController;

class CoinFixture : public ::testing::Test {
 protected:
  using PanelUI = lib::tarn::UI::BaseUI::PanelUI;

  void SetUp() override {
    eng::UIInput::Reset();
    eng::Engine::Reset();
    eng::Random::Seed(20261223);
    eng::DisplayOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    ASSERT_TRUE(eng::Display::Init(options));
    eng::Settings::Open(folder_.Path());
    PersistentData::Coin() = nController::StoreLayout::kCoin.Holder();  // drops listeners of earlier tests

    auto& world = eng::GetWorld();
    camera = &world.CreateObject("Main Camera").AddComponent<eng::Camera>();
    camera->SetOrthographicSize(12);
    auto& canvasObject = world.CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<eng::Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetExpand(true);
    shownA = &AddPanel("ScreenA");
    shownB = &AddPanel("ScreenB");
    unlisted = &AddPanel("ScreenC");
  }
  void TearDown() override {
    eng::UIInput::Reset();
    eng::Engine::Reset();
    eng::Settings::Close();
    eng::Display::Shutdown();
  }

  PanelUI& AddPanel(const std::string& name) {
    auto& object = eng::GetWorld().CreateObject(name, &canvas->GetObject());
    eng::RequireRect(object).Stretch();
    return object.AddComponent<PanelUI>();
  }

  // Builds the counter on the listed screens with `balance` stored, and lets it start.
  CoinController& BuildCounter(int balance = 100) {
    PersistentData::Coin().Value(balance);
    controller = &nUI::nButtonCoin::BuildCoinCounter(canvas->GetObject(), {shownA, shownB});
    eng::FrameRunner::Run(1);
    return *controller;
  }

  std::string Shown() const { return controller->txtCoinAmount->Text(); }
  int ShownNumber() const { return std::stoi(Shown()); }
  bool CounterVisible() const { return controller->btnCoin->ActiveInHierarchy(); }

  // Steps frame by frame until the counter has played every change, recording the number it
  // shows after each frame; fails the test past `maxFrames`.
  std::vector<int> RunUntilSettled(int maxFrames = 600) {
    std::vector<int> shown;
    for (int frame = 0; frame < maxFrames && (controller->IsAnimating() || controller->FlyingCoinCount() > 0); ++frame) {
      eng::FrameRunner::Run(1);
      shown.push_back(ShownNumber());
    }
    EXPECT_FALSE(controller->IsAnimating()) << "the counter still plays a change after " << maxFrames << " frames";
    return shown;
  }

  test::TempFolder folder_{"tubesort-coins"};
  eng::LogCapture log;
  eng::Camera* camera = nullptr;
  eng::Canvas* canvas = nullptr;
  PanelUI* shownA = nullptr;
  PanelUI* shownB = nullptr;
  PanelUI* unlisted = nullptr;
  CoinController* controller = nullptr;
};

}  // namespace coins_test
