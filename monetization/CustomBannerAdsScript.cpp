/*
 * Picks a banner network by device language and swaps in a collapsible AdMob banner on request.
 * Start fills the missing units, then a routine waits for the chosen network's flag in AdStatic
 * before it loads anything. A collapse request hides a showing MAX banner and loads AdMob as
 * collapsible; the close callback leads to ShowBannerNormal, where maxHiddenForCollapse_ decides
 * which banner returns.
 */
#include "monetization/CustomBannerAdsScript.h"

#include "engine/core/Time.h"
#include "framework/host/VDebug.h"
#include "monetization/AdAssets.h"
#include "monetization/AdStatic.h"
#include "platform/Services.h"

namespace Vantor::Monetization {
namespace {

bool SystemLanguageIsRussian() {
  auto device = platform::Services::Current().device;
  return device && device->SystemLanguage() == "ru";
}

float GameTime() { return float(eng::Time::TimeSinceStart()); }

}  // namespace

void CustomBannerAdsScript::Start() {
  // A duplicate must leave here, or it would start a second banner routine.
  if (IsDuplicate()) return;
  eng::Object* root = &GetObject();
  while (root->Parent()) root = root->Parent();
  eng::GetWorld().KeepAcrossScenes(*root);
  // Only unset values are filled in, so units and an interval assigned before Start win.
  if (!bannerMax) bannerMax = AdAssets::Unit("bannerMax");
  if (!bannerAdmob) bannerAdmob = AdAssets::Unit("bannerAdmob");
  if (bannerCollapsedInterval < 0) bannerCollapsedInterval = AdAssets::BannerCollapsedInterval();
  IsRussia = SystemLanguageIsRussian();
  if (IsRussia)
    StartRoutine(corouShowMaxWhenReady());
  else
    StartRoutine(corouLoadAdmobWhenReady());
}

eng::Routine CustomBannerAdsScript::corouShowMaxWhenReady() {
  co_await eng::WaitUntil([] { return AdStatic::IsApplovinInitialized; });
  if (!bannerMax) co_return;
  bannerMax->Load();
  bannerMax->Show();
}

eng::Routine CustomBannerAdsScript::corouLoadAdmobWhenReady() {
  co_await eng::WaitUntil([] { return AdStatic::IsAdmobInitialized; });
  LoadAdmob(false);  // an AdMob banner shows itself once loaded
}

void CustomBannerAdsScript::LoadAdmob(bool collapsible) {
  if (!bannerAdmob) return;
  if (auto* banner = dynamic_cast<ICollapsibleBanner*>(bannerAdmob.get())) banner->SetBannerCollapsed(collapsible);
  bannerAdmob->Load();
}

void CustomBannerAdsScript::CheckAndShowBannerCollapse() {
  // With an interval of 60 and a last collapse at 100, a call at 159 returns and one at 160 goes
  // on. The initial lowest float lets the first call through.
  if (GameTime() - lastTimeShowBannerCollapsed < float(bannerCollapsedInterval)) return;
  lastTimeShowBannerCollapsed = GameTime();
  if (!bannerAdmob) return;
  HideMax();  // one banner on screen: the collapsible one
  LoadAdmob(true);
  AdStatic::OnClosed(bannerAdmob.get(), [this] { OnClosed(); });
}

void CustomBannerAdsScript::OnClosed() { ShowBannerNormal(); }

void CustomBannerAdsScript::ShowBannerNormal() {
  // True only if HideMax really hid a showing banner; otherwise AdMob is reloaded as an ordinary
  // banner.
  if (maxHiddenForCollapse_) {
    // The Russian-language banner comes back in place of the collapsible one.
    if (bannerAdmob) bannerAdmob->Destroy();
    ShowMax();
    return;
  }
  LoadAdmob(false);
}

void CustomBannerAdsScript::HideMax() {
  auto* banner = dynamic_cast<IBanner*>(bannerMax.get());
  if (!IsRussia || !banner || !banner->IsBannerShowing()) return;
  banner->Hide();
  maxHiddenForCollapse_ = true;
}

void CustomBannerAdsScript::ShowMax() {
  maxHiddenForCollapse_ = false;
  if (bannerMax) bannerMax->Show();
}

}  // namespace Vantor::Monetization
