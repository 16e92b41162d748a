/*
 * Runs the periodic reload of a format script and reduces the many callbacks of a shown unit to
 * one answer for the caller. Init starts the ReloadCheck coroutine, which loads whenever no ad is
 * ready. For a show, a ShowAnswer is shared by the callbacks that the Attach functions set on the
 * unit, and the first one to report decides the outcome. Attach only after the unit's Show,
 * because Show clears the chained callbacks.
 */
#include "monetization/scripts/AdsUnitScriptBase.h"

#include "framework/host/App.h"
#include "framework/host/RoutineWaits.h"
#include "monetization/AdStatic.h"

namespace Vantor::Monetization {

void AdsUnitScriptBase::Init(float checkInterval) {
  _checkInterval = checkInterval;
  // A running check is not started twice, but it picks up the interval stored above at its next
  // turn. An invalid script starts nothing, so Init can be called again once it is valid.
  if (!IsValid() || IsReloadCheckRunning()) return;
  reloadCheck_ = App::StartRoutine(ReloadCheck(weak_from_this()));
}

bool AdsUnitScriptBase::IsReloadCheckRunning() const { return reloadCheck_.Id() >= 0 && !reloadCheck_.IsTerminated(); }

void AdsUnitScriptBase::RunRoutine(eng::Routine routine) { App::StartRoutine(std::move(routine)); }

eng::Routine AdsUnitScriptBase::ReloadCheck(std::weak_ptr<AdsUnitScriptBase> script) {
  for (;;) {
    float interval = 0;
    {
      // The strong pointer lives only in this block. Held across the wait below, it would keep the
      // script alive for another interval; the interval is copied out for the same reason.
      auto living = script.lock();
      if (!living) co_return;
      if (!living->IsAdsReady()) living->LoadAds();
      interval = living->_checkInterval;
    }
    // An interval of zero would never yield: a frame at least.
    if (interval > 0)
      co_await Vantor::Routine::WaitFor(interval);
    else
      co_await eng::NextFrame();
  }
}

std::shared_ptr<ShowAnswer> ShowAnswer::ForClose(AdsUnitScriptBase::Callback onClose) {
  auto answer = std::make_shared<ShowAnswer>();
  answer->onClose_ = std::move(onClose);
  return answer;
}

std::shared_ptr<ShowAnswer> ShowAnswer::ForReward(AdsUnitScriptBase::Callback onClaimed,
                                                  AdsUnitScriptBase::Callback onClaimFail) {
  auto answer = std::make_shared<ShowAnswer>();
  answer->onClaimed_ = std::move(onClaimed);
  answer->onClaimFail_ = std::move(onClaimFail);
  return answer;
}

// Each kind of answer leaves the other's callback empty, so Close and Fail fall back to whichever
// was set.
void ShowAnswer::Close() { Answer(onClose_ ? onClose_ : onClaimFail_); }
void ShowAnswer::Claim() { Answer(onClaimed_); }
void ShowAnswer::Fail() { Answer(onClaimFail_ ? onClaimFail_ : onClose_); }

void ShowAnswer::Answer(const AdsUnitScriptBase::Callback& callback) {
  if (answered_) return;
  answered_ = true;
  // Moved out first: the callback may start the next show, which must not find this one open.
  AdsUnitScriptBase::Callback call = callback;
  // `callback` refers to one of these members, so it had to be copied before they are cleared.
  // Clearing also frees what the callbacks captured while the unit still holds the answer.
  onClose_ = onClaimed_ = onClaimFail_ = nullptr;
  if (call) call();
}

void AttachInterstitialAnswers(AdUnit* unit, AdsUnitScriptBase::Callback onDisplayed,
                               std::shared_ptr<ShowAnswer> answer, AdsUnitScriptBase::Callback afterClose) {
  AdStatic::OnClosed(unit, [answer, afterClose = std::move(afterClose)] {
    answer->Close();
    if (afterClose) afterClose();
  });
  AdStatic::OnDisplayed(unit, std::move(onDisplayed));
}

void AttachRewardedAnswers(AdUnit* unit, AdsUnitScriptBase::Callback onDisplayed, std::shared_ptr<ShowAnswer> answer,
                           AdsUnitScriptBase::Callback afterClose) {
  AdStatic::OnClaimed(unit, [answer] { answer->Claim(); });
  AdStatic::OnDisplayed(unit, std::move(onDisplayed));
  // A skip followed by a close fails once: the second Fail finds the show answered, and only
  // afterClose still runs.
  AdStatic::OnSkipped(unit, [answer] { answer->Fail(); });
  AdStatic::OnFailedToDisplay(unit, [answer] { answer->Fail(); });
  // A close without a claim before it is a failure; after the claim it changes nothing.
  AdStatic::OnClosed(unit, [answer, afterClose = std::move(afterClose)] {
    answer->Fail();
    if (afterClose) afterClose();
  });
}

}  // namespace Vantor::Monetization
