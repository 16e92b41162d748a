/*
 * Plays ads for tests without any network. Every show call ends up in ShowAs, which records the
 * request, copies the format's script and either reports a failure or lists the ad as on screen.
 * From there the ad closes inside the call, later from a frame routine, or when CloseShowing picks
 * it. Callbacks run synchronously and may call back in, so closing only marks an ad; the next show
 * that reaches the screen removes it from the list.
 */
#include "FakeAds.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace doubles {

using platform::AdFormat;

struct FakeAds::OnScreen {
  AdFormat format;
  AdScript script;
  platform::AdShowCallbacks callbacks;
  bool closed = false;

  // The flag is set before the callbacks, so a second close, from a callback or a late routine,
  // reports nothing. With `reports` at 2 the reward still comes once, then onClosed twice.
  void Close() {
    if (closed) return;
    closed = true;
    if (format == AdFormat::Rewarded && script.earnsReward && callbacks.onRewardEarned) callbacks.onRewardEarned();
    for (int i = 0; i < script.reports; ++i)
      if (callbacks.onClosed) callbacks.onClosed();
  }
};

namespace {

// Holds the ad by value: the routine outlives neither the engine nor needs the fake.
eng::Routine CloseLater(std::shared_ptr<FakeAds::OnScreen> ad) {
  // Frames win when both delays are set: 3 frames and 2 seconds closes after 3 frames.
  if (ad->script.closeAfterFrames > 0)
    co_await eng::WaitFrames(ad->script.closeAfterFrames);
  else
    co_await eng::WaitSeconds(ad->script.closeAfterSeconds);
  ad->Close();
}

void ReportFailure(const AdScript& script, const platform::AdShowCallbacks& callbacks, const std::string& error) {
  for (int i = 0; i < script.reports; ++i)
    if (callbacks.onFailedToShow) callbacks.onFailedToShow(error);
}

platform::AdRevenue RevenueOf(AdFormat format, const std::string& placement, double usd) {
  return {"ADMOB", "Admob", "fake-unit", platform::ToString(format), placement, "", usd};
}

}  // namespace

AdScript& FakeAds::ScriptOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return interstitial;
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::AppOpen: return appOpen;
    case AdFormat::Banner: break;
  }
  return banner;
}

// Answers inside the call and changes no state: readiness comes from the script alone. An ad
// scripted to Fail therefore loads fine and fails only when shown.
void FakeAds::Load(AdFormat format, platform::AdLoadCallbacks callbacks) {
  loads_.push_back(format);
  if (IsReady(format)) {
    if (callbacks.onLoaded) callbacks.onLoaded();
  } else if (callbacks.onFailedToLoad) {
    callbacks.onFailedToLoad("no fill");
  }
}

bool FakeAds::IsReady(AdFormat format) { return ScriptOf(format).outcome != AdScript::Outcome::NotReady; }

void FakeAds::ShowAs(AdFormat format, const std::string& placement, platform::AdShowCallbacks callbacks) {
  shows_.push_back({format, placement});
  const AdScript script = ScriptOf(format);
  if (script.outcome == AdScript::Outcome::NotReady) return ReportFailure(script, callbacks, "ad_not_ready");
  if (script.outcome == AdScript::Outcome::Fail) return ReportFailure(script, callbacks, "fake show failure");

  // A closing ad's callback may have led here. Its entry can still be erased, because whoever is
  // closing it holds a shared_ptr of its own.
  DropClosed();
  // `callbacks` is moved from here on; use the ad's copy.
  auto ad = std::make_shared<OnScreen>(OnScreen{format, script, std::move(callbacks)});
  onScreen_.push_back(ad);
  if (ad->callbacks.onDisplayed) ad->callbacks.onDisplayed();
  if (script.revenueUsd > 0 && ad->callbacks.onPaid) ad->callbacks.onPaid(RevenueOf(format, placement, script.revenueUsd));
  if (script.outcome == AdScript::Outcome::NeverClose) return;
  if (script.closeAfterFrames > 0 || script.closeAfterSeconds > 0)
    eng::Engine::Get().Routines().Start(CloseLater(ad));
  else
    ad->Close();
}

void FakeAds::ShowInterstitial(const std::string& placement, platform::AdShowCallbacks callbacks) {
  ShowAs(AdFormat::Interstitial, placement, std::move(callbacks));
}

void FakeAds::ShowRewarded(const std::string& placement, platform::AdShowCallbacks callbacks) {
  ShowAs(AdFormat::Rewarded, placement, std::move(callbacks));
}

void FakeAds::ShowAppOpen(platform::AdShowCallbacks callbacks) { ShowAs(AdFormat::AppOpen, "", std::move(callbacks)); }

void FakeAds::ShowBanner(platform::BannerPosition, platform::AdShowCallbacks callbacks) {
  ShowAs(AdFormat::Banner, "", std::move(callbacks));
}

void FakeAds::HideBanner() { CloseShowing(AdFormat::Banner); }

std::vector<std::string> FakeAds::Placements(AdFormat format) const {
  std::vector<std::string> placements;
  for (auto& show : shows_)
    if (show.format == format) placements.push_back(show.placement);
  return placements;
}

int FakeAds::Loads(AdFormat format) const { return int(std::count(loads_.begin(), loads_.end(), format)); }

bool FakeAds::IsShowing(AdFormat format) const {
  return std::any_of(onScreen_.begin(), onScreen_.end(),
                     [format](auto& ad) { return ad->format == format && !ad->closed; });
}

// Shows append, so the first match is the oldest. It must return straight after the close: a show
// from the callback may have reallocated the list and invalidated the loop's iterators.
bool FakeAds::CloseShowing(AdFormat format) {
  for (auto& ad : onScreen_) {
    if (ad->format != format || ad->closed) continue;
    auto keep = ad;  // the close may show another ad and grow the list
    keep->Close();
    return true;
  }
  return false;
}

void FakeAds::DropClosed() {
  std::erase_if(onScreen_, [](auto& ad) { return ad->closed; });
}

}  // namespace doubles
