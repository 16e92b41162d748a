/*
 * Implements the default scripts, each driving one ad unit. Interstitial and rewarded shows run as
 * coroutines that wait out the delay, show the unit, attach the shared answer and reload once the
 * unit closes. App-open shows at once. The banner has its own loop, started by the first valid
 * LoadAds, and publishes its height through a variable that Show, Hide and each loop pass update.
 */
#include "monetization/scripts/DefaultAdsScripts.h"

#include "framework/host/RoutineWaits.h"
#include "framework/host/VDebug.h"
#include "monetization/AdStatic.h"

namespace Vantor::Monetization {

// The close callbacks call this directly, without the reload check's readiness test, so a unit
// that is already ready is skipped here.
void SingleUnitAdsScript::LoadAds() {
  if (unit_ && !unit_->IsReady()) unit_->Load();
}

void InterstitialAdsScriptDefault::Show(Callback onDisplayed, Callback onClose, float delay,
                                        const std::string& position) {
  // The script must be owned by a shared_ptr, or shared_from_this throws. The coroutine holds this
  // pointer, so script and unit outlive the delay; `position` is passed by value because the
  // caller's string may be gone by then.
  auto self = std::static_pointer_cast<InterstitialAdsScriptDefault>(shared_from_this());
  RunRoutine(ShowAfter(std::move(self), std::move(onDisplayed), ShowAnswer::ForClose(std::move(onClose)), delay,
                        position));
}

eng::Routine InterstitialAdsScriptDefault::ShowAfter(std::shared_ptr<InterstitialAdsScriptDefault> self,
                                                     Callback onDisplayed, std::shared_ptr<ShowAnswer> answer,
                                                     float delay, std::string position) {
  co_await Vantor::Routine::WaitFor(delay);
  // Tested after the wait, since SetAdUnit may have changed the unit meanwhile.
  if (!self->unit_) {
    answer->Close();
    co_return;
  }
  // The script owns the unit and the unit stores this callback, so a strong pointer here would
  // form a cycle for as long as the callback is set.
  std::weak_ptr<AdsUnitScriptBase> weak = self;
  AttachInterstitialAnswers(self->unit_->Show(position), std::move(onDisplayed), std::move(answer), [weak] {
    if (auto script = weak.lock()) script->LoadAds();
  });
}

void RewardedAdsScriptDefault::Show(Callback onDisplayed, Callback onClaimFail, Callback onClaimed, float delay,
                                    const std::string& position) {
  auto self = std::static_pointer_cast<RewardedAdsScriptDefault>(shared_from_this());
  // The order flips here: Show takes the failure first, ForReward the claim first. Both have the
  // same type, so the compiler would not notice a swap.
  RunRoutine(ShowAfter(std::move(self), std::move(onDisplayed),
                        ShowAnswer::ForReward(std::move(onClaimed), std::move(onClaimFail)), delay, position));
}

eng::Routine RewardedAdsScriptDefault::ShowAfter(std::shared_ptr<RewardedAdsScriptDefault> self, Callback onDisplayed,
                                                 std::shared_ptr<ShowAnswer> answer, float delay,
                                                 std::string position) {
  co_await Vantor::Routine::WaitFor(delay);
  if (!self->unit_) {
    answer->Fail();
    co_return;
  }
  // Not ready: the caller hears of it now; the unit is still asked, so its own not-ready
  // handling (its record, its close) runs.
  if (!self->unit_->IsReady()) answer->Fail();
  std::weak_ptr<AdsUnitScriptBase> weak = self;
  // If the failure was already answered above, the unit's close no longer reaches the caller but
  // still triggers this reload.
  AttachRewardedAnswers(self->unit_->Show(position), std::move(onDisplayed), std::move(answer), [weak] {
    if (auto script = weak.lock()) script->LoadAds();
  });
}

void AppOpenAdsScriptDefault::Show(Callback onClose) {
  // Without a unit the close is answered inside this call, before Show returns.
  if (!unit_) {
    if (onClose) onClose();
    return;
  }
  auto answer = ShowAnswer::ForClose(std::move(onClose));
  AdUnit* unit = unit_->Show();
  AdStatic::OnClosed(unit, [answer] { answer->Close(); });
  // An app-open ad that fails on screen reports no close of its own.
  AdStatic::OnFailedToDisplay(unit, [answer] { answer->Close(); });
}

BannerAdsScriptDefault::BannerAdsScriptDefault() : bannerHeight_("bannerHeight", 0.0f) {}

void BannerAdsScriptDefault::SetAdUnit(std::shared_ptr<AdUnit> adUnit) {
  // banner_ points into the object unit_ owns, so both change together. A null unit clears both; a
  // refused one leaves the previous pair in place.
  auto* banner = dynamic_cast<IBanner*>(adUnit.get());
  if (adUnit && !banner) {
    VDebug::LogError("Banner script given a unit that is not a banner: " + ToString(adUnit->GetAdUnitType()),
                     AdStatic::DEBUG_CONTEXT);
    return;
  }
  unit_ = std::move(adUnit);
  banner_ = banner;
}

void BannerAdsScriptDefault::LoadAds() {
  if (!IsValid()) return;
  unit_->Load();
  // The reload check may call LoadAds many times; the flag is never reset, so only one loop runs
  // per script.
  if (loopStarted_) return;
  loopStarted_ = true;
  RunRoutine(ShowLoop(weak_from_this()));
}

eng::Routine BannerAdsScriptDefault::ShowLoop(std::weak_ptr<AdsUnitScriptBase> script) {
  for (;;) {
    {
      auto living = std::static_pointer_cast<BannerAdsScriptDefault>(script.lock());
      if (!living) co_return;
      living->Tick();
    }
    co_await Vantor::Routine::WaitFor(kShowLoopSeconds);
  }
}

void BannerAdsScriptDefault::Tick() {
  if (!hidden_ && unit_->IsReady() && !banner_->IsBannerShowing()) unit_->Show();
  RefreshHeight();
}

void BannerAdsScriptDefault::Show() {
  // Set before the validity test, so the wish is remembered without a unit and the loop acts on it
  // once one is loaded. Hide does the same with the opposite value.
  hidden_ = false;
  if (!IsValid()) return;
  unit_->Show();
  RefreshHeight();
}

void BannerAdsScriptDefault::Hide() {
  hidden_ = true;
  if (!IsValid()) return;
  banner_->Hide();
  bannerHeight_.SetValue(0);
}

void BannerAdsScriptDefault::RefreshHeight() {
  // hidden_ outranks the banner's own report: a hidden banner gives 0 even if it still says it is
  // showing.
  bannerHeight_.SetValue(!hidden_ && banner_->IsBannerShowing() ? banner_->GetBannerHeight() : 0.0f);
}

}  // namespace Vantor::Monetization
