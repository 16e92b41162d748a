#pragma once
// A fresh engine with the framework's host, every outside service faked, the facade's shared
// state cleared, fake ad units made for AdAssets, networks that report ready only when the test
// says so, and a background clock the test moves by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeAdUnit.h"
#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/host/App.h"
#include "framework/host/GameLoop.h"
#include "framework/host/Static.h"
#include "framework/network/LocationSystem.h"
#include "framework/scriptable/Variables.h"
#include "monetization/AdSettings.h"
#include "monetization/AdStatic.h"
#include "monetization/Advertising.h"
#include "monetization/scripts/DefaultAdsScripts.h"

namespace adtest {

class AdFacadeTest : public ::testing::Test {
 protected:
  struct StartedNetwork {
    EAdNetwork network;
    std::function<void()> onReady;
  };

  void SetUp() override {
    eng::Engine::Reset();
    Vantor::App::SetDataStore(nullptr);
    Vantor::App::Init();
    Vantor::GameLoop::Init();
    ClearSharedState();
    AdAssets::SetUnitMaker(units.Maker());
    Advertising::SetNetworkStarter([this](EAdNetwork network, std::function<void()> onReady) {
      started.push_back({network, std::move(onReady)});
      return std::shared_ptr<AdClient>();
    });
    Advertising::SetBackgroundClock([this] { return backgroundClock; });
    // Tests set what they need; these keep the start-up short and out of the consent step.
    AdSettings& settings = AdSettings::Instance();
    settings.gdpr = false;
    settings.adLoadingInterval = 10;
    settings.adCheckingInterval = 10;
    settings.appOpenMinBackgroundSeconds = 30;
  }

  void TearDown() override {
    eng::Engine::Reset();
    ClearSharedState();
    AdAssets::SetUnitMaker(nullptr);
    Advertising::SetNetworkStarter(nullptr);
    Advertising::SetBackgroundClock(nullptr);
    Vantor::App::SetDataStore(nullptr);
  }

  static void ClearSharedState() {
    AdAssets::Unload();
    AdSettings::Unload();
    AdStatic::Reset();
    Vantor::Static::Reset();
    Vantor::LocationSystem::Reset();
  }

  // The facade on its own object, with these slots; it starts at once.
  Advertising& CreateFacade(AdSlots slots) {
    eng::Object& object = eng::GetWorld().CreateObject("Advertising");
    return object.AddComponent<Advertising>(std::move(slots), &adsInterval);
  }

  // Frames of a quarter second each (below the engine's cap on one scaled step).
  static void Seconds(float seconds) { eng::FrameRunner::RunSeconds(seconds, 0.25f); }
  static void Frames(int count) { eng::FrameRunner::Run(count, 0.25f); }

  // The player leaves the game for `seconds` and comes back.
  void AwayFor(double seconds) {
    eng::Engine::Get().SetPaused(true);
    backgroundClock += seconds;
    eng::Engine::Get().SetPaused(false);
  }

  int Started(EAdNetwork network) const {
    int count = 0;
    for (const auto& start : started) count += start.network == network;
    return count;
  }

  doubles::FakeServices fakes = doubles::FakeServices::Install();
  FakeUnits units;
  std::vector<StartedNetwork> started;
  double backgroundClock = 1000;
  Vantor::Scriptable::IntVariable adsInterval{"adsInterval", 30};
};

}  // namespace adtest

namespace adtest {

// The four default scripts over fake units, as the facade's slots.
struct DefaultScripts {
  std::shared_ptr<InterstitialAdsScriptDefault> interstitial = std::make_shared<InterstitialAdsScriptDefault>();
  std::shared_ptr<RewardedAdsScriptDefault> rewarded = std::make_shared<RewardedAdsScriptDefault>();
  std::shared_ptr<BannerAdsScriptDefault> banner = std::make_shared<BannerAdsScriptDefault>();
  std::shared_ptr<AppOpenAdsScriptDefault> appOpen = std::make_shared<AppOpenAdsScriptDefault>();
  std::shared_ptr<FakeAdUnit> interstitialUnit, rewardedUnit, bannerUnit, appOpenUnit;

  explicit DefaultScripts(FakeUnits& units)
      : interstitialUnit(units.Make(EAdNetwork::Admob, EAdUnitType::Interstitial, "inter")),
        rewardedUnit(units.Make(EAdNetwork::Admob, EAdUnitType::Rewarded, "reward")),
        bannerUnit(units.Make(EAdNetwork::Admob, EAdUnitType::Banner, "banner")),
        appOpenUnit(units.Make(EAdNetwork::Admob, EAdUnitType::AppOpen, "open")) {
    interstitial->SetAdUnit(interstitialUnit);
    rewarded->SetAdUnit(rewardedUnit);
    banner->SetAdUnit(bannerUnit);
    appOpen->SetAdUnit(appOpenUnit);
  }
  AdSlots Slots() const { return {interstitial, rewarded, banner, appOpen}; }
};

}  // namespace adtest
