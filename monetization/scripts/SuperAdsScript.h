#pragma once
// The price-floor format scripts: ordered floors of interstitial or rewarded units chosen by the
// player's country, plus one fallback unit. A show takes the first floor holding a ready ad, so
// the better-paying ad is preferred; with none, the fallback. The floors are built once per
// process, when the remote configuration has been fetched and the country is known; until then
// (and for good when either never happens, offline) only the fallback serves.
//
//   auto script = std::make_shared<SuperAdsScriptInterstitial>();
//   script->SetDataByCountry(authored);            // or a remote JSON text in RemoteConfigScript()
//   script->SetFallbackAdUnit(AdAssets::Unit("interstitialAdmob"));
//   script->Init(10);
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/scriptable/Variables.h"
#include "monetization/scripts/AdsUnitScriptBase.h"
#include "monetization/scripts/SuperAdsData.h"
#include "monetization/scripts/SuperAdsFloor.h"

namespace Vantor::Monetization {

template <class TFloor>
class SuperAdsScriptBase : public AdsUnitScriptBase {
 public:
  static constexpr EAdUnitType AdUnitType = TFloor::kType;

  // The JSON text of a SuperAdDataByCountry, usually bound to a remote key; empty: the authored
  // configuration applies. Not owned: it must outlive the script's set-up.
  void SetRemoteConfigScript(Scriptable::StringVariable* variable) { remoteConfigScript = variable; }
  void SetFallbackAdUnit(std::shared_ptr<AdUnit> unit) { fallbackAdUnit = std::move(unit); }
  void SetDataByCountry(SuperAdDataByCountry data) { _dataByCountry = std::move(data); }

  // The reload check (which keeps the fallback loaded), then the floor set-up, once.
  void Init(float checkInterval) override;
  // Loads the fallback unit when it is not ready; the floors load in their own passes.
  void LoadAds() override;
  bool IsAdsReady() override;
  bool IsValid() override { return remoteConfigScript != nullptr; }

  const std::vector<std::shared_ptr<TFloor>>& Floors() const { return floors; }
  const std::optional<SuperAdsScriptData>& ScriptData() const { return _scriptData; }
  const std::shared_ptr<AdUnit>& FallbackAdUnit() const { return fallbackAdUnit; }
  float LoadDurationTime() const { return _loadDurationTime; }
  float LoadIntervalTime() const { return _loadIntervalTime; }
  // One load pass: every floor that is not full loads for the pass's duration.
  void LoadPass();

 protected:
  // After `delay` seconds: the first ready floor shows, else a ready fallback; with nothing
  // ready the caller is answered at once (closed, or the claim failed).
  static eng::Routine ShowAfter(std::shared_ptr<SuperAdsScriptBase> self, Callback onDisplayed,
                                std::shared_ptr<ShowAnswer> answer, float delay, std::string position);

 private:
  static eng::Routine SetUp(std::weak_ptr<AdsUnitScriptBase> script);
  static eng::Routine LoadPasses(std::weak_ptr<AdsUnitScriptBase> script);
  // Chooses the configuration for the country and builds its floors; false when it cannot.
  bool BuildFloors();
  void ShowFallback(Callback onDisplayed, std::shared_ptr<ShowAnswer> answer, const std::string& position);

  Scriptable::StringVariable* remoteConfigScript = nullptr;
  std::shared_ptr<AdUnit> fallbackAdUnit;
  SuperAdDataByCountry _dataByCountry;
  std::optional<SuperAdsScriptData> _scriptData;
  std::vector<std::shared_ptr<TFloor>> floors;
  float _loadDurationTime = 0;
  float _loadIntervalTime = 0;
  bool setUpStarted_ = false;
};

class SuperAdsScriptInterstitial : public SuperAdsScriptBase<SuperAdsFloorInterstitial>,
                                   public IInterstitialAdsScript {
 public:
  void Show(Callback onDisplayed, Callback onClose, float delay, const std::string& position) override;
};

class SuperAdsScriptRewarded : public SuperAdsScriptBase<SuperAdsFloorRewarded>, public IRewardAdsScript {
 public:
  void Show(Callback onDisplayed, Callback onClaimFail, Callback onClaimed, float delay,
            const std::string& position) override;
};

extern template class SuperAdsScriptBase<SuperAdsFloorInterstitial>;
extern template class SuperAdsScriptBase<SuperAdsFloorRewarded>;

}  // namespace Vantor::Monetization
