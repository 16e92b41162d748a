#pragma once
// A fresh engine, fresh stand-ins and no presenter for each test of the stand-in ad networks
// and consent platform, and a presenter that records what it was asked to draw and lets the
// test answer as a player would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/AdPresenter.h"
#include "platform/Services.h"

namespace ad_platform_test {

class RecordingPresenter : public platform::AdPresenter {
 public:
  std::vector<platform::TestAdView> fullScreens;  // every ad drawn, in order
  std::optional<platform::TestAdAnswers> answers;  // of the ad on screen
  int dismissedFullScreens = 0;
  std::vector<platform::TestBannerView> banners;
  std::function<void()> bannerClick;
  bool bannerOnScreen = false;
  int dismissedBanners = 0;
  std::vector<std::function<void(platform::ConsentAnswer)>> consentForms;

  void PresentFullScreen(const platform::TestAdView& view, platform::TestAdAnswers given) override {
    fullScreens.push_back(view);
    answers = std::move(given);
  }
  void DismissFullScreen() override {
    ++dismissedFullScreens;
    answers.reset();
  }
  void PresentBanner(const platform::TestBannerView& view, std::function<void()> onClicked) override {
    banners.push_back(view);
    bannerClick = std::move(onClicked);
    bannerOnScreen = true;
  }
  void DismissBanner() override {
    ++dismissedBanners;
    bannerOnScreen = false;
  }
  void PresentConsentForm(std::function<void(platform::ConsentAnswer)> onAnswer) override {
    consentForms.push_back(std::move(onAnswer));
  }

  // The player's taps on the ad on screen. The answers stay callable after a tap, as a sloppy
  // presenter might leave them, so the network's guards are what keeps each answer single.
  void EarnReward() const { answers->onRewardEarned(); }
  void Click() const { answers->onClicked(); }
  void TapClose() const { answers->onClosed(); }
};

class AdPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    platform::ResetServices();
    platform::SetAdPresenter(nullptr);
  }
  void TearDown() override {
    platform::SetAdPresenter(nullptr);
    platform::ResetServices();
    eng::Engine::Reset();
  }

  std::shared_ptr<RecordingPresenter> InstallPresenter() {
    auto presenter = std::make_shared<RecordingPresenter>();
    platform::SetAdPresenter(presenter);
    return presenter;
  }
};

}  // namespace ad_platform_test
