#pragma once
// Every ad the game can show is an ad unit: one object per network and format that knows its
// unit id, loads an ad from its network (platform::AdNetworkService), reports whether it is
// ready, shows it, and turns the network's answers into one-shot callbacks, the shared
// advertising state (AdStatic) and the "ad_track" analytics records. Units live for the
// process once created (the factory or the authored ad settings create them). Main thread.
//
//   AdStatic::OnClosed(unit->Show("ingame_to_endgame"), [] { ... });   // chain after Show
#include <functional>
#include <string>

#include "monetization/AdTypes.h"

namespace Vantor::Monetization {

class AdUnit {
 public:
  virtual ~AdUnit() = default;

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
  // Calls the one-shot closed callback one frame later (through App::StartRoutine), so a
  // callback chained right after Show is still reached.
  void InvokeClose();

  // The "ad_track" records of this unit.
  void TrackEventRequestsAds();
  void TrackEventLoadedAds();
  void TrackEventFailedToLoadAds();
  void TrackEventShowAds(const std::string& adSource);
  void TrackEventShowAdsFailNotReady();
  void TrackEventShowAdsFail(const std::string& adUnitName, const std::string& adSources, const std::string& errorInfo);
  void TrackEventClickAds(const std::string& adUnitName, const std::string& adSources);

  std::string androidId;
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
  virtual void SetClaimedCallback(std::function<void()> callback) = 0;
  virtual void SetSkippedCallback(std::function<void()> callback) = 0;
};

}  // namespace Vantor::Monetization
