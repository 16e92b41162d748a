/*
 * Carries an ad unit through its loads and shows and reports both to tracking. Each load has a
 * number and each full-screen show a session, so an answer that arrives late is dropped or reaches
 * the callbacks of its own show. Show clears the callback slots before it presents, so callers
 * chain their callbacks on the returned unit; answers that come from inside a network call are
 * therefore put off to a later frame. Failed loads open a retry gap during which further requests
 * merge into one deferred load. Callbacks that may outlast the unit go through WhileAlive.
 */
#include "monetization/units/AdUnit.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "framework/host/App.h"
#include "framework/host/RoutineWaits.h"
#include "framework/host/VDebug.h"
#include "framework/utilities/C.h"
#include "monetization/AdStatic.h"
#include "monetization/units/AdUnitTimings.h"
#include "platform/Services.h"
#include "tracking/analytics/AppTracking.h"
#include "tracking/analytics/Event_AD_TRACK.h"
#include "tracking/analytics/FirebaseTracking.h"

namespace Vantor::Monetization {

using Vantor::Tracking::e_ad_action;
using Vantor::Tracking::e_ad_format;
using Vantor::Tracking::e_ad_platform;
using Vantor::Tracking::Event_AD_TRACK;

// The callbacks of a show that a later Show took the unit's slots from.
struct AdUnit::ShowAnswers {
  std::function<void()> displayed, failedToDisplay, closed, claimed, skipped;
};

// The state of one full-screen show. It ends first (ended) and delivers its close a frame later
// (closeDelivered); between the two a new Show may already have begun, which is why the callbacks
// can move into bound.
struct AdUnit::ShowSession {
  int id = 0;
  bool displayed = false;
  bool rewardEarned = false;
  bool paid = false;
  bool ended = false;
  bool closeDelivered = false;
  bool settlesAtClose = false;  // no ad was shown: the reward is settled when the close goes out
  std::optional<ShowAnswers> bound;
  std::shared_ptr<Vantor::DelayHandle> timeout;
};

namespace {

e_ad_platform TrackedPlatform(EAdNetwork network) {
  switch (network) {
    case EAdNetwork::Admob: return e_ad_platform::_admob;
    case EAdNetwork::Applovin: return e_ad_platform::_applovin;
    case EAdNetwork::Fairbid: return e_ad_platform::NONE;
  }
  return e_ad_platform::NONE;
}

e_ad_format TrackedFormat(EAdUnitType type) {
  switch (type) {
    case EAdUnitType::Banner: return e_ad_format::_banner;
    case EAdUnitType::Interstitial: return e_ad_format::_inter;
    case EAdUnitType::Rewarded: return e_ad_format::_reward_ads;
    case EAdUnitType::AppOpen: return e_ad_format::_open_ads;
  }
  return e_ad_format::NONE;
}

double Now() { return eng::Time::UnscaledTime(); }

// Accepts a null handle, which After returns without a host, and leaves the handle null so that a
// second call does nothing.
void Cancel(std::shared_ptr<Vantor::DelayHandle>& handle) {
  if (handle) handle->Cancel();
  handle.reset();
}

// A real-time delay on the host; without a host (tools) nothing is scheduled.
std::shared_ptr<Vantor::DelayHandle> After(float seconds, std::function<void()> action) {
  if (!Vantor::App::IsInitialized()) return nullptr;
  // A moment already past gives a negative delay, which is raised to zero: -0.2 seconds runs as 0.
  return Vantor::App::Delay(std::max(seconds, 0.0f), std::move(action), {}, false, true);
}

// The action is a by-value parameter, so the coroutine's frame owns it until it runs.
eng::Routine WaitOneFrameThen(std::function<void()> action) {
  co_await Vantor::Routine::WaitForFrames(1);
  action();
}

// Runs the action one frame from now, on the host's routines (without a host, tools: the
// engine's main-thread queue, still a later frame).
void NextFrame(std::function<void()> action) {
  if (Vantor::App::IsInitialized()) {
    Vantor::App::StartRoutine(WaitOneFrameThen(std::move(action)));
  } else {
    eng::MainThread::Post(std::move(action));
  }
}

}  // namespace

// Wraps an action that captures this so that it does nothing once the unit is gone. It holds only
// a weak pointer to life_, so pending callbacks neither keep the unit alive nor reach into freed
// memory.
template <class F>
auto AdUnit::WhileAlive(F action) const {
  return [alive = std::weak_ptr<int>(life_), action = std::move(action)](auto&&... args) mutable {
    if (!alive.expired()) action(std::forward<decltype(args)>(args)...);
  };
}

// The number is never read; only the existence of life_ matters to WhileAlive.
AdUnit::AdUnit() : life_(std::make_shared<int>(0)) {}

AdUnit::~AdUnit() {
  // Ends the life mark first, so anything still queued is already inert while the timers are
  // cancelled.
  life_.reset();
  Cancel(loadTimeout_);
  Cancel(deferredLoad_);
  for (auto& session : openShows_) Cancel(session->timeout);
}

AdUnit* AdUnit::Show() {
  // The session starts before the slots are cleared: it moves the callbacks of a show still
  // awaiting its close to safety, and the reset would otherwise erase them. Banners have no
  // session.
  if (GetAdUnitType() != EAdUnitType::Banner) StartShowSession();
  ResetChainCallback();
  if (!IsValid() || !IsReady()) {
    if (session_ && !session_->ended) {
      // A refused show still ends like any other, so the caller gets a close a frame later, once
      // its callbacks are chained.
      EndShow(ShowEnd::NotReady);
    } else {
      // The path of a banner, which has no session to end and only reports the close.
      InvokeClose();
    }
    return this;
  }
  ShowImpl();
  return this;
}

AdUnit* AdUnit::Show(const std::string& position) {
  cachePosition = position;
  return Show();
}

void AdUnit::ResetChainCallback() {
  loadedCallback = nullptr;
  failedToLoadCallback = nullptr;
  failedToDisplayCallback = nullptr;
  closedCallback = nullptr;
  claimedCallback = nullptr;
  skippedCallback = nullptr;
}

// Looked up on each call and returned as a shared pointer, so the service outlives the call it is
// used for. Null means no service for this network, which callers turn into a failed load or show.
std::shared_ptr<platform::AdNetworkService> AdUnit::Network() const {
  const auto& services = platform::Services::Current();
  switch (GetAdNetwork()) {
    case EAdNetwork::Admob: return services.admob;
    case EAdNetwork::Applovin: return services.applovin;
    case EAdNetwork::Fairbid: return services.fairbid;
  }
  return nullptr;
}

// ---- Show sessions ----

void AdUnit::StartShowSession() {
  BindOpenShowAnswers();
  session_ = std::make_shared<ShowSession>();
  session_->id = ++nextShowId_;
  openShows_.push_back(session_);  // kept until its close went out, also when the network drops it
}

// The previous show has not delivered its close yet: its callbacks move with it, so this show's
// chain setters cannot take them over.
void AdUnit::BindOpenShowAnswers() {
  // Binding happens once at most: on a second pass the unit's slots already belong to a later
  // show.
  if (!session_ || session_->closeDelivered || session_->bound) return;
  // Moves only the five answers of a show. The load callbacks belong to the unit and stay behind,
  // to be cleared by the reset in Show.
  session_->bound = ShowAnswers{std::exchange(displayedCallback, nullptr), std::exchange(failedToDisplayCallback, nullptr),
                                std::exchange(closedCallback, nullptr), std::exchange(claimedCallback, nullptr),
                                std::exchange(skippedCallback, nullptr)};
}

// Finds where a show's callback now lives. If show 1 still awaits its close when show 2 starts,
// show 1 reads its bound copy and show 2 the unit's own slots. Without a session the unit's slots
// are used.
std::function<void()>& AdUnit::AnswerSlot(ShowSession* session, std::function<void()> AdUnit::*field) {
  if (!session || !session->bound) return this->*field;
  ShowAnswers& a = *session->bound;
  if (field == &AdUnit::displayedCallback) return a.displayed;
  if (field == &AdUnit::failedToDisplayCallback) return a.failedToDisplay;
  if (field == &AdUnit::closedCallback) return a.closed;
  if (field == &AdUnit::claimedCallback) return a.claimed;
  return a.skipped;
}

void AdUnit::CallDisplayed() { C::CallActionClean(AnswerSlot(ActiveSession().get(), &AdUnit::displayedCallback)); }
void AdUnit::CallFailedToDisplay() {
  C::CallActionClean(AnswerSlot(ActiveSession().get(), &AdUnit::failedToDisplayCallback));
}

bool AdUnit::WasShowDisplayed() const {
  auto session = ActiveSession();
  return session && session->displayed;
}
bool AdUnit::IsShowOpen() const {
  auto session = ActiveSession();
  return session && !session->ended;
}

void AdUnit::InvokeClose() {
  // The session is captured now, because by the next frame ActiveSession could name a later show.
  NextFrame(WhileAlive([this, session = ActiveSession()] { DeliverClose(session); }));
}

void AdUnit::DeliverClose(const std::shared_ptr<ShowSession>& session) {
  if (session) {
    // Several closes may be queued for one session; the first to run wins.
    if (session->closeDelivered) return;
    session->closeDelivered = true;
    // Settles a refused rewarded show just before its close, so skipped comes ahead of closed here
    // as on the other paths.
    if (session->settlesAtClose) SettleReward(*session, ShowEnd::NotReady);
    std::erase(openShows_, session);
  }
  C::CallActionClean(AnswerSlot(session.get(), &AdUnit::closedCallback));
}

void AdUnit::PresentFullScreen() {
  auto network = Network();
  auto session = session_;
  // Needs the session that Show starts; without one there is nobody to answer.
  if (!session) return;
  if (!network) {
    EndShow(ShowEnd::FailedToShow, "no network");
    return;
  }
  // Each answer counts only for its own show, and only while that show is open; a later show of
  // the same unit does not take it over. The network's callbacks keep their show alive.
  auto open = [session]() -> std::shared_ptr<ShowSession> { return session->ended ? nullptr : session; };
  platform::AdShowCallbacks callbacks;
  callbacks.onDisplayed = WhileAlive([this, open] {
    auto s = open();
    if (!s || s->displayed) return;
    // EndShow reads this mark to decide whether to lower the full-screen flag raised on the next
    // line.
    s->displayed = true;
    AdStatic::SetFullScreenAdShowing(true);
    AnsweringFor(s, [this] { OnShowDisplayed(); });
  });
  callbacks.onClicked = WhileAlive([this, open] {
    if (auto s = open()) AnsweringFor(s, [this] { OnShowClicked(); });
  });
  callbacks.onRewardEarned = WhileAlive([open] {
    // Only notes the reward. Claimed or skipped is answered when the show ends, so a reward
    // reported after the end does not count.
    if (auto s = open()) s->rewardEarned = true;
  });
  callbacks.onPaid = WhileAlive([this, weak = std::weak_ptr<ShowSession>(session)](const platform::AdRevenue& revenue) {
    auto s = weak.lock();
    if (!s || s->paid) return;  // one paid impression per show, also when reported after the close
    s->paid = true;
    AnsweringFor(s, [this, &revenue] { OnShowPaid(revenue); });
  });
  callbacks.onFailedToShow = WhileAlive([this, open](const std::string& error) {
    if (auto s = open()) AnsweringFor(s, [this, &error] { EndShow(ShowEnd::FailedToShow, error); });
  });
  callbacks.onClosed = WhileAlive([this, open] {
    if (auto s = open()) AnsweringFor(s, [this] { EndShow(ShowEnd::Closed); });
  });
  // The session owns this handle, so the action holds the session weakly; a strong pointer would
  // make a cycle. If the network never reports an end, this closes the show and frees the caller.
  session->timeout = After(AdUnitTimings::Current().showTimeoutSeconds, WhileAlive([this, weak = std::weak_ptr(session)] {
    auto s = weak.lock();
    if (!s || s->ended) return;
    // The network is told to give up the show before the unit ends it.
    if (auto service = Network()) service->AbandonShow(Format(), Id());
    AnsweringFor(s, [this] { EndShow(ShowEnd::TimedOut); });
  }));
  // Raised only for the length of the call, so LaterWhenInsideShow can tell an immediate answer
  // from a later one.
  insideShowCall_ = true;
  network->Show(Format(), Id(), cachePosition, LaterWhenInsideShow(std::move(callbacks)));
  insideShowCall_ = false;
}

void AdUnit::AnsweringFor(const std::shared_ptr<ShowSession>& session, const std::function<void()>& answer) {
  // Makes the given show the active one while its answer runs, then restores the previous one, so
  // nested answers work. A close of show 1 that comes during show 2 thus ends show 1.
  auto previous = std::exchange(answering_, session);
  answer();
  answering_ = std::move(previous);
}

std::shared_ptr<AdUnit::ShowSession> AdUnit::ActiveSession() const { return answering_ ? answering_ : session_; }

// A network that answers inside Show would reach callbacks the caller chains only after Show
// returns: such answers wait for the next frame.
platform::AdShowCallbacks AdUnit::LaterWhenInsideShow(platform::AdShowCallbacks callbacks) {
  auto wrap = [this](auto callback) {
    // Arguments are taken by value because a deferred answer outlives the network's references.
    // The inner callback is already wrapped in WhileAlive, so the deferred call needs no check of
    // its own.
    return WhileAlive([this, callback = std::move(callback)](auto... args) {
      if (!callback) return;
      if (!insideShowCall_) return callback(args...);
      NextFrame([callback, args...] { callback(args...); });
    });
  };
  return {wrap(std::move(callbacks.onDisplayed)), wrap(std::move(callbacks.onFailedToShow)),
          wrap(std::move(callbacks.onClicked)),   wrap(std::move(callbacks.onRewardEarned)),
          wrap(std::move(callbacks.onClosed)),    wrap(std::move(callbacks.onPaid))};
}

void AdUnit::EndShow(ShowEnd how, const std::string& error) {
  auto session = ActiveSession();
  if (!session || session->ended) return;
  // Set before anything else, so a callback that leads back here, or a later network answer, finds
  // the show closed.
  session->ended = true;
  Cancel(session->timeout);
  // A show that never appeared did not raise the flag, so it must not lower it.
  if (session->displayed) AdStatic::SetFullScreenAdShowing(false);
  OnShowEnded(how, error);
  // Queued before the reward is settled but delivered a frame later, so claimed or skipped still
  // reaches the caller first.
  InvokeClose();
  if (how == ShowEnd::NotReady) {
    session->settlesAtClose = true;  // inside Show: the skip callback is chained only after it
  } else {
    SettleReward(*session, how);
  }
}

// A rewarded show answers claimed or skipped at once; a refused show has answered through
// failed-to-display already.
void AdUnit::SettleReward(ShowSession& session, ShowEnd how) {
  // Closed or timed out with a reward noted gives claimed; the same without one gives skipped.
  // Other formats have no such answer.
  if (GetAdUnitType() != EAdUnitType::Rewarded || how == ShowEnd::FailedToShow) return;
  auto& claimed = AnswerSlot(&session, &AdUnit::claimedCallback);
  auto& skipped = AnswerSlot(&session, &AdUnit::skippedCallback);
  if (session.rewardEarned) {
    C::CallActionClean(claimed);
  } else {
    C::CallActionClean(skipped);
  }
}

// ---- Loads ----

void AdUnit::RequestLoad(const platform::AdRequestExtras& extras, platform::BannerPosition position,
                         bool replaceWaitingLoad) {
  // A load in flight swallows further requests unless the caller asks to replace it. Replacing
  // raises the number: with load 3 waiting, the new one is 4, and a late answer to 3 is ignored in
  // FinishLoad.
  if (loadInFlight_ && !replaceWaitingLoad) return;
  // The retry gap also holds back a replacing load; the one in flight then stays current.
  if (Now() < nextLoadAllowedAt_) {
    ScheduleDeferredLoad(nextLoadAllowedAt_);
    return;
  }
  Cancel(loadTimeout_);
  const int id = ++loadId_;
  loadInFlight_ = true;
  auto network = Network();
  TrackEventRequestsAds();
  if (!network) {
    // Goes through FinishLoad like a network failure, so a missing service also counts towards the
    // retry gap.
    FailLoadLater("no network");
    return;
  }
  platform::AdLoadCallbacks callbacks;
  callbacks.onLoaded = WhileAlive([this, id] { FinishLoad(id, true, {}); });
  callbacks.onFailedToLoad = WhileAlive([this, id](const std::string& error) { FinishLoad(id, false, error); });
  // The time limit shares FinishLoad with the network's answers, so whichever comes first settles
  // the load and the other is dropped.
  loadTimeout_ = After(AdUnitTimings::Current().loadTimeoutSeconds,
                       WhileAlive([this, id] { FinishLoad(id, false, "load timeout"); }));
  insideLoadCall_ = true;
  network->Load(Format(), Id(), extras, std::move(callbacks), position);
  insideLoadCall_ = false;
}

// Many loads asked for during the gap make one load at its end.
void AdUnit::ScheduleDeferredLoad(double at) {
  if (deferredLoad_ && !deferredLoad_->IsDone()) return;
  // With the gap ending at 130 and the clock at 118, the load runs after 12 seconds. Without a
  // host no timer is made and no load follows.
  deferredLoad_ = After(float(at - Now()), WhileAlive([this] {
    // Cleared before Load, so that a load refused again can schedule its own delay.
    deferredLoad_.reset();
    Load();
  }));
}

void AdUnit::FailLoadLater(const std::string& error) {
  // Keeps the current number, so a load that replaces this one within the frame is not failed by
  // it.
  const int id = loadId_;
  NextFrame(WhileAlive([this, id, error] { FinishLoad(id, false, error); }));
}

void AdUnit::FinishLoad(int loadId, bool loaded, const std::string& error) {
  if (loadId != loadId_ || !loadInFlight_) return;  // an answer to a load that was replaced or timed out
  if (insideLoadCall_) {
    // A network that answers inside Load: the caller still hears of it in a later frame only.
    NextFrame(WhileAlive([this, loadId, loaded, error] { FinishLoad(loadId, loaded, error); }));
    return;
  }
  // Cleared before the callbacks run, so one of them may ask for the next load at once.
  loadInFlight_ = false;
  Cancel(loadTimeout_);
  if (loaded) {
    failuresInRow_ = 0;
    // One success ends the gap and the failure count, so the next failure starts again at 1.
    nextLoadAllowedAt_ = 0;
    OnNetworkLoaded();
    return;
  }
  ++failuresInRow_;
  // Set before the failure callback, so a load requested from there is deferred rather than sent
  // straight away.
  nextLoadAllowedAt_ = Now() + AdUnitTimings::Current().RetryGapAfter(failuresInRow_);
  OnNetworkFailedToLoad(error);
}

void AdUnit::OnNetworkLoaded() {
  C::CallActionClean(loadedCallback);
  TrackEventLoadedAds();
}

void AdUnit::OnNetworkFailedToLoad(const std::string& error) {
  (void)error;
  C::CallActionClean(failedToLoadCallback);
  TrackEventFailedToLoadAds();
}

// ---- Tracking ----

void AdUnit::TrackEventRequestsAds() {
  // Recorded before the service is looked up, so a load without a network still shows as a request
  // followed by a failure.
  Event_AD_TRACK::Create(TrackedPlatform(GetAdNetwork()), TrackedFormat(GetAdUnitType()), e_ad_action::_request)
      .Track();
}

void AdUnit::TrackEventLoadedAds() {
  Event_AD_TRACK::Create(TrackedPlatform(GetAdNetwork()), TrackedFormat(GetAdUnitType()), e_ad_action::_load).Track();
}

void AdUnit::TrackEventFailedToLoadAds() {
  Event_AD_TRACK::Create(TrackedPlatform(GetAdNetwork()), TrackedFormat(GetAdUnitType()), e_ad_action::_load_fail)
      .Track();
}

void AdUnit::TrackEventShowAds(const std::string& adSource) {
  Event_AD_TRACK::Create(TrackedPlatform(GetAdNetwork()), TrackedFormat(GetAdUnitType()), e_ad_action::_show)
      .SetPlacement(cachePosition)
      .SetAdUnitName(Id())
      .SetAdSource(adSource)
      .Track();
}

void AdUnit::TrackEventShowAdsFailNotReady() {
  Event_AD_TRACK::Create(TrackedPlatform(GetAdNetwork()), TrackedFormat(GetAdUnitType()), e_ad_action::_show_fail)
      .SetPlacement(cachePosition)
      .SetNetworkErrorInfo("ad_not_ready")
      .Track();
}

void AdUnit::TrackEventShowAdsFail(const std::string& adUnitName, const std::string& adSources,
                                   const std::string& errorInfo) {
  Event_AD_TRACK::Create(TrackedPlatform(GetAdNetwork()), TrackedFormat(GetAdUnitType()), e_ad_action::_show_fail)
      .SetPlacement(cachePosition)
      .SetAdUnitName(adUnitName)
      .SetAdSource(adSources)
      .SetNetworkErrorInfo(errorInfo)
      .Track();
}

void AdUnit::TrackEventClickAds(const std::string& adUnitName, const std::string& adSources) {
  Event_AD_TRACK::Create(TrackedPlatform(GetAdNetwork()), TrackedFormat(GetAdUnitType()), e_ad_action::_click)
      .SetPlacement(cachePosition)
      .SetAdUnitName(adUnitName)
      .SetAdSource(adSources)
      .Track();
}

void AdUnit::TrackRevenue(const std::string& platform, double valueUsd, const std::string& network,
                          const std::string& unitId, const std::string& format, const std::string& networkPlacement) {
  Vantor::Tracking::AppTracking::TrackRevenue(platform, valueUsd, network, unitId, format, cachePosition,
                                              networkPlacement);
  // Uses the plain type name from ToString, not the text of RevenueFormatText.
  Vantor::Tracking::FirebaseTracking::TrackAdImpression(ToString(GetAdUnitType()));
}

}  // namespace Vantor::Monetization

namespace Vantor::Monetization {

// These texts differ from ToString for two types: Rewarded gives Rewarded_Video and AppOpen gives
// Open_Ad. An unlisted value gives an empty text.
std::string RevenueFormatText(EAdUnitType type) {
  switch (type) {
    case EAdUnitType::Interstitial: return "Interstitial";
    case EAdUnitType::Rewarded: return "Rewarded_Video";
    case EAdUnitType::AppOpen: return "Open_Ad";
    case EAdUnitType::Banner: return "Banner";
  }
  return "";
}

}  // namespace Vantor::Monetization
