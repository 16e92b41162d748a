#pragma once
// Every ad the game can show is an ad unit: one object per network and format that knows its
// unit id, loads an ad from its network (platform::AdNetworkService), reports whether it is
// ready, shows it, and turns the network's answers into one-shot callbacks, the shared
// advertising state (AdStatic) and the "ad_track" analytics records. Units live for the
// process once created (the factory or the authored ad settings create them). Main thread.
//
//   AdStatic::OnClosed(unit->Show("ingame_to_endgame"), [] { ... });   // chain after Show
//
// What a caller can rely on for every Show of a full-screen unit (interstitial, rewarded,
// app-open): exactly one closed callback, never inside Show, also when no ad could be shown,
// when the network refused the show (failed-to-display first), and when the network never
// answers (the show times out, AdUnitTimings). A rewarded show ends in exactly one of claimed
// (the reward came before the close), skipped (closed without it, or no ad) or failed-to-display.
// A second Show while the first is still open keeps the first caller's callbacks for the first.
// Loads answer later too, never inside Load; a unit whose loads fail waits a growing gap before
// its next request (AdUnitTimings), so callers that retry at once cannot flood the network.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetization/AdTypes.h"
#include "platform/AdNetworkService.h"

namespace Vantor {
class DelayHandle;
}

namespace Vantor::Monetization {

class AdUnit {
 public:
  AdUnit();
  virtual ~AdUnit();

  // The network's unit id; authored.
  const std::string& Id() const { return androidId; }
  void SetAdId(std::string id) { androidId = std::move(id); }

  virtual std::string GetAdSources() const = 0;
  virtual void Load() = 0;
  virtual bool IsReady() = 0;
  // Clears the chained callbacks, then shows the ad or, when it cannot, closes without an ad
  // (the closed callback a frame later). Answers this unit, for the chain setters.
  virtual AdUnit* Show();
  // Stores `position` in cachePosition, then Show().
  virtual AdUnit* Show(const std::string& position);
  virtual void ResetChainCallback();
  virtual void Impl_HideBanner() {}
  virtual void ShowImpl() = 0;
  virtual void Destroy() = 0;
  virtual EAdNetwork GetAdNetwork() const = 0;
  virtual EAdUnitType GetAdUnitType() const = 0;
  // The unit id is not empty.
  virtual bool IsValid() const { return !androidId.empty(); }

  // One-shot callbacks: called if set, then cleared.
  std::function<void()> loadedCallback;
  std::function<void()> failedToLoadCallback;
  std::function<void()> displayedCallback;
  std::function<void()> failedToDisplayCallback;
  std::function<void()> closedCallback;
  // The placement of the current show request.
  std::string cachePosition;

 protected:
  // How a full-screen show ended.
  enum class ShowEnd { Closed, FailedToShow, NotReady, TimedOut };
  struct ShowSession;

  // Calls the one-shot closed callback one frame later (through App::StartRoutine), so a
  // callback chained right after Show is still reached.
  void InvokeClose();

  // The network this unit talks to (the installed service of its EAdNetwork); may be null.
  virtual std::shared_ptr<platform::AdNetworkService> Network() const;
  platform::AdFormat Format() const { return platform::AdFormat(int(GetAdUnitType())); }

  // Asks the network for an ad, unless a load is already waiting for its answer (a banner may
  // replace it) or the gap after failed loads has not passed: then the load goes out once the gap
  // ends. Sends "_request" when the request goes out. The answer reaches OnNetworkLoaded or
  // OnNetworkFailedToLoad in a later frame; a network that is missing or never answers fails.
  void RequestLoad(const platform::AdRequestExtras& extras = {},
                   platform::BannerPosition position = platform::BannerPosition::Bottom,
                   bool replaceWaitingLoad = false);
  bool IsLoading() const { return loadInFlight_; }
  // Load results; by default the one-shot callback and the "_load" / "_load_fail" record.
  virtual void OnNetworkLoaded();
  virtual void OnNetworkFailedToLoad(const std::string& error);

  // Full-screen units: shows the loaded ad for the current show and watches it with the show
  // timeout. The network's answers reach the hooks below, each at most once per show, nothing
  // after the show ended.
  void PresentFullScreen();
  // Ends the current show (once): the full-screen flag goes off if it was on, OnShowEnded runs,
  // the closed callback is scheduled, a rewarded unit settles its reward.
  void EndShow(ShowEnd how, const std::string& error = {});
  virtual void OnShowDisplayed() {}
  virtual void OnShowClicked() {}
  virtual void OnShowPaid(const platform::AdRevenue& revenue) { (void)revenue; }
  virtual void OnShowEnded(ShowEnd how, const std::string& error) { (void)how, (void)error; }
  // Whether the latest show reached the screen; whether it is still open.
  bool WasShowDisplayed() const;
  bool IsShowOpen() const;

  // The revenue report of one paid impression: attribution and analytics, then the impression count.
  void TrackRevenue(const std::string& platform, double valueUsd, const std::string& network,
                    const std::string& unitId, const std::string& format, const std::string& networkPlacement);
  // The show answers of the current show (or of the show it was bound to by a later one).
  void CallDisplayed();
  void CallFailedToDisplay();

  // The "ad_track" records of this unit.
  void TrackEventRequestsAds();
  void TrackEventLoadedAds();
  void TrackEventFailedToLoadAds();
  void TrackEventShowAds(const std::string& adSource);
  void TrackEventShowAdsFailNotReady();
  void TrackEventShowAdsFail(const std::string& adUnitName, const std::string& adSources, const std::string& errorInfo);
  void TrackEventClickAds(const std::string& adUnitName, const std::string& adSources);

  std::string androidId;
  // Rewarded units keep their claimed and skipped callbacks here (IRewardedUnit).
  std::function<void()> claimedCallback;
  std::function<void()> skippedCallback;

 private:
  struct ShowAnswers;
  void StartShowSession();
  void BindOpenShowAnswers();
  std::function<void()>& AnswerSlot(ShowSession* session, std::function<void()> AdUnit::*field);
  void DeliverClose(const std::shared_ptr<ShowSession>& session);
  void SettleReward(ShowSession& session, ShowEnd how);
  void FinishLoad(int loadId, bool loaded, const std::string& error);
  void ScheduleDeferredLoad(double at);
  void FailLoadLater(const std::string& error);
  platform::AdShowCallbacks LaterWhenInsideShow(platform::AdShowCallbacks callbacks);
  // While `answer` runs, the show answers and InvokeClose belong to `session`.
  void AnsweringFor(const std::shared_ptr<ShowSession>& session, const std::function<void()>& answer);
  std::shared_ptr<ShowSession> ActiveSession() const;
  template <class F>
  auto WhileAlive(F action) const;

  std::shared_ptr<int> life_;
  std::shared_ptr<ShowSession> session_;
  std::shared_ptr<ShowSession> answering_;
  std::vector<std::shared_ptr<ShowSession>> openShows_;
  int nextShowId_ = 0;
  bool loadInFlight_ = false;
  bool insideLoadCall_ = false;
  bool insideShowCall_ = false;
  int loadId_ = 0;
  int failuresInRow_ = 0;
  double nextLoadAllowedAt_ = 0;
  std::shared_ptr<Vantor::DelayHandle> loadTimeout_, deferredLoad_;
};

// Banner units also answer these.
class IBanner {
 public:
  virtual ~IBanner() = default;
  virtual bool IsBannerShowing() const = 0;
  virtual void Hide() = 0;
  virtual float GetBannerHeight() = 0;
};

// The AdMob banner: its next load asks for a collapsible banner, or an ordinary one.
class ICollapsibleBanner {
 public:
  virtual ~ICollapsibleBanner() = default;
  virtual void SetBannerCollapsed(bool isCollapsed) = 0;
};

// Rewarded units of every network.
class IRewardedUnit {
 public:
  virtual ~IRewardedUnit() = default;
  // Set after Show (the chain setters); Show clears both.
  virtual void SetClaimedCallback(std::function<void()> callback) = 0;
  virtual void SetSkippedCallback(std::function<void()> callback) = 0;
};

}  // namespace Vantor::Monetization
