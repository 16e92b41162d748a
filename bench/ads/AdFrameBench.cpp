// Frame cost of the ad system with every unit loading: the facade started from the shipped ad
// data, its price floors built for a country with floors, and units whose loads keep failing a
// frame after they were asked, so every floor retries in every frame of its load pass and the
// reload checks keep asking. The units here stand in for the networks' own, to time the
// facade, the scripts and the floors alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "framework/host/App.h"
#include "framework/host/GameLoop.h"
#include "framework/host/Static.h"
#include "framework/network/LocationSystem.h"
#include "monetization/AdAssets.h"
#include "monetization/AdSettings.h"
#include "monetization/AdStatic.h"
#include "monetization/Advertising.h"
#include "monetization/scripts/SuperAdsScript.h"
#include "platform/Services.h"

namespace {

using namespace Vantor::Monetization;

// A unit whose every load fails a frame later (or, with `loads` false, one that is always ready).
class BusyUnit : public AdUnit, public std::enable_shared_from_this<BusyUnit> {
 public:
  BusyUnit(EAdNetwork network, EAdUnitType type, std::string id, bool loads)
      : network_(network), type_(type), loads_(loads) {
    SetAdId(std::move(id));
  }
  std::string GetAdSources() const override { return "Bench"; }
  void Load() override {
    if (!loads_ || pending_) return;
    pending_ = true;
    Vantor::App::StartRoutine(FailNextFrame(weak_from_this()));
  }
  bool IsReady() override { return !loads_; }
  void ShowImpl() override {}
  void Destroy() override {}
  EAdNetwork GetAdNetwork() const override { return network_; }
  EAdUnitType GetAdUnitType() const override { return type_; }

 private:
  static eng::Routine FailNextFrame(std::weak_ptr<BusyUnit> unit) {
    co_await eng::NextFrame();
    auto living = unit.lock();
    if (!living) co_return;
    living->pending_ = false;
    auto failed = std::move(living->failedToLoadCallback);
    living->failedToLoadCallback = nullptr;
    if (failed) failed();
  }

  EAdNetwork network_;
  EAdUnitType type_;
  bool loads_;
  bool pending_ = false;
};

// The facade from the shipped data, floors built for "us"; `loading`: units that never load.
void StartAds(bool loading) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  Vantor::App::SetDataStore(nullptr);
  Vantor::App::Init();
  Vantor::GameLoop::Init();
  platform::Services::Install(
      platform::MakeLocalServices({.network = {.online = true}, .location = {.country = "us"}}));
  AdAssets::Unload();
  AdSettings::Unload();
  AdStatic::Reset();
  AdAssets::SetUnitMaker([loading](EAdNetwork network, EAdUnitType type, const std::string& id, EBannerPosition) {
    return std::make_shared<BusyUnit>(network, type, id, loading);
  });
  Advertising::SetNetworkStarter([](EAdNetwork, std::function<void()> onReady) {
    onReady();
    return std::shared_ptr<AdClient>();
  });
  AdSettings::Instance().gdpr = false;
  AdSettings::Instance().adLoadingInterval = 0;
  Vantor::LocationSystem::Reset();
  Vantor::LocationSystem::settings.firstWaitSeconds = 0.01f;
  Vantor::LocationSystem::GetLocation();
  Vantor::Static::IsRemoteConfigFetch = true;
  Advertising::Create();
  eng::FrameRunner::RunUntil([] { return Vantor::LocationSystem::IsGetLocationSuccess(); }, 600);
  eng::FrameRunner::Run(600);  // past the staggered start, the floors built
}

void StopAds() {
  eng::Engine::Reset();
  AdAssets::Unload();
  AdAssets::SetUnitMaker(nullptr);
  Advertising::SetNetworkStarter(nullptr);
  AdSettings::Unload();
  Vantor::LocationSystem::Reset();
  Vantor::Static::Reset();
  platform::ResetServices();
}

// Argument 1: every unit loading (and failing) all the time; 0: every unit ready, at rest.
void BM_FrameWithAdsLoading(benchmark::State& state) {
  StartAds(state.range(0) == 1);
  const auto* floors = dynamic_cast<SuperAdsScriptInterstitial*>(AdAssets::Slots().interstitial.get());
  if (!floors || floors->Floors().empty()) {
    state.SkipWithError("the price floors were not built");
    StopAds();
    return;
  }
  for (auto _ : state) eng::FrameRunner::Run(1);
  StopAds();
}
BENCHMARK(BM_FrameWithAdsLoading)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
