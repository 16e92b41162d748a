#pragma once
// The game's banner: on a Russian-language device the AppLovin MAX banner ("bannerMax"), shown
// once that network is up; elsewhere the AdMob banner ("bannerAdmob"), which shows itself once
// loaded. The end-game screen turns the AdMob banner into a collapsible one at most once per
// interval; when its expanded view is closed an ordinary banner takes its place. At most one
// banner is on screen: the Russian-language banner is hidden while the collapsible one is up
// and comes back after it. Lives for the process once started (kept across scene loads).
//
//   world.CreateObject("CustomBannerAdsScript").AddComponent<CustomBannerAdsScript>();
//   CustomBannerAdsScript::gInstance->CheckAndShowBannerCollapse();   // the end-game screen
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "monetization/units/AdUnit.h"
#include "ui/toolkit/Singleton.h"

namespace Vantor::Monetization {

class CustomBannerAdsScript : public lib::tarn::sSingleton<CustomBannerAdsScript> {
 public:
  // Null: taken from the authored ad settings when the component starts.
  std::shared_ptr<AdUnit> bannerMax;
  std::shared_ptr<AdUnit> bannerAdmob;
  // Minimum seconds between two collapsible-banner loads; below 0: the authored value.
  int bannerCollapsedInterval = -1;
  float lastTimeShowBannerCollapsed = std::numeric_limits<float>::lowest();

  // The device's system language is Russian; set when the component starts.
  static inline bool IsRussia = false;

  void CheckAndShowBannerCollapse();
  void ShowBannerNormal();
  // The collapsible banner's expanded view was closed.
  void OnClosed();

 protected:
  void Start() override;

 private:
  eng::Routine corouShowMaxWhenReady();
  eng::Routine corouLoadAdmobWhenReady();
  void LoadAdmob(bool collapsible);
  void HideMax();
  void ShowMax();
  bool maxHiddenForCollapse_ = false;
};

}  // namespace Vantor::Monetization
