#pragma once
// What the interstitial, rewarded and app-open units of AdMob and AppLovin MAX share, on top of
// their network's base (AdmobAdUnit, ApplovinAdUnit): load through the unit's retry gap, ready
// while the network holds the loaded ad, show it with the app-open block (not for app-open ads),
// and turn the show's answers into callbacks, the shared state and the "ad_track" records.
#include <string>

#include "monetization/AdStatic.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {

// The format text of revenue reports: "Interstitial", "Rewarded_Video", "Open_Ad", "Banner".
std::string RevenueFormatText(EAdUnitType type);

template <class NetworkBase>
class FullScreenAdUnit : public NetworkBase {
 public:
  void Load() override {
    if (!this->IsValid()) return;
    if (this->HoldsOneAd()) hasLoadedAd_ = false;  // the next load replaces the held ad
    this->RequestLoad();
  }

  bool IsReady() override {
    if (!this->IsValid() || !hasLoadedAd_) return false;
    auto network = this->Network();
    return network && network->IsReady(this->Format(), this->Id());
  }

  void ShowImpl() override {
    if (this->GetAdUnitType() != EAdUnitType::AppOpen) AdStatic::BlockAppOpen(true);
    hasLoadedAd_ = false;  // the show uses the ad up; a load during the show brings the next one
    this->PresentFullScreen();
  }

  void Destroy() override {
    if (this->HoldsOneAd()) hasLoadedAd_ = false;
  }

 protected:
  bool BlocksAndTimesItsShows() const { return this->GetAdUnitType() != EAdUnitType::AppOpen; }

  void OnNetworkLoaded() override {
    hasLoadedAd_ = true;
    NetworkBase::OnNetworkLoaded();
  }

  void OnShowDisplayed() override {
    this->CallDisplayed();
    this->TrackEventShowAds(this->ShowSource());
    if (BlocksAndTimesItsShows()) AdStatic::SetTimeShowAds();
  }

  void OnShowClicked() override {
    this->TrackEventClickAds(this->Id(), this->ShowSource());
    AdStatic::SetTimeShowAds();
  }

  void OnShowPaid(const platform::AdRevenue& revenue) override {
    this->ReportPaid(revenue, RevenueFormatText(this->GetAdUnitType()));
  }

  void OnShowEnded(typename NetworkBase::ShowEnd how, const std::string& error) override {
    using End = typename NetworkBase::ShowEnd;
    switch (how) {
      case End::FailedToShow:
        this->CallFailedToDisplay();
        this->TrackEventShowAdsFail(this->Id(), this->ShowSource(), error);
        break;
      case End::TimedOut:
        if (!this->WasShowDisplayed()) this->TrackEventShowAdsFail(this->Id(), this->ShowSource(), "show_timeout");
        break;
      case End::NotReady:
        if (this->TracksShowsNotReady() && BlocksAndTimesItsShows()) this->TrackEventShowAdsFailNotReady();
        break;
      case End::Closed:
        OnClosedByPlayer();
        break;
    }
  }

  // The network closed the ad (the player closed it).
  virtual void OnClosedByPlayer() {}

 private:
  bool hasLoadedAd_ = false;
};

// Rewarded units of every network keep their claimed and skipped callbacks in the unit.
template <class Base>
class RewardedCallbacks : public Base, public IRewardedUnit {
 public:
  void SetClaimedCallback(std::function<void()> callback) override { this->claimedCallback = std::move(callback); }
  void SetSkippedCallback(std::function<void()> callback) override { this->skippedCallback = std::move(callback); }
  EAdUnitType GetAdUnitType() const override { return EAdUnitType::Rewarded; }
};

}  // namespace Vantor::Monetization
