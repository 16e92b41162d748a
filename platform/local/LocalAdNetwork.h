#pragma once
// A stand-in ad network: one class, configured per network (AdMob, AppLovin MAX, FairBid) by
// LocalAdOptions. It fills loads, fails them, shows test ads and pays for their impressions as
// the services file says, with seeded random draws, so a run with the same seed and the same
// requests repeats. Latencies are real time on the engine's clock (eng::Time::UnscaledTime,
// which the frame loop advances, and eng::FrameRunner steps in tests); every answer comes
// through a frame routine, so never inside the call that asked for it.
//
// What a player sees goes through the installed AdPresenter (AdPresenter.h): a full-screen test
// ad naming the network, format and placement with a countdown and a close button, and a banner
// strip. Without a presenter the ad plays by itself: its countdown, then (rewarded) the reward,
// then the close. A "never closes" draw offers no close button: it stays until its caller
// abandons it (AbandonShow) or the network gives up on it (neverCloseGiveUpSeconds), both
// without an answer, so the caller's own time limit is what answers the caller.
//
// One full-screen ad at a time across every stand-in network: a show while another stand-in ad
// is on screen fails. At most one banner strip: the last banner to come on screen takes it.
#include <memory>
#include <optional>
#include <string>

#include "platform/AdNetworkService.h"
#include "platform/LocalAdOptions.h"

namespace platform {

class LocalAdNetwork : public AdNetworkService {
 public:
  // What the network did so far, for tests and tools.
  struct Tally {
    int initializations = 0;
    int loads = 0;
    int fills = 0;          // loads that brought an ad
    int loadFailures = 0;   // no fill, network errors and invalid unit ids
    int shows = 0;          // full-screen show requests
    int showFailures = 0;   // not ready, screen busy, or a failure draw
    int displayed = 0;
    int closed = 0;         // closed by the player (or by the ad playing itself out)
    int abandoned = 0;      // taken off the screen without an answer
    int rewards = 0;
    int clicks = 0;
    int paidImpressions = 0;  // full-screen and banner
  };

  // The error texts of the answers.
  static constexpr const char* kNoFill = "No fill";
  static constexpr const char* kNetworkError = "Network error";
  static constexpr const char* kInvalidUnitId = "Invalid ad unit id";
  static constexpr const char* kNotReady = "Ad not ready";
  static constexpr const char* kScreenBusy = "Another full-screen ad is showing";
  static constexpr const char* kShowFailed = "Internal error: the ad failed to show";

  // `seed` unset: the draws are seeded from the system.
  LocalAdNetwork(AdNetworkKind kind, LocalAdOptions options, std::optional<std::uint32_t> seed);
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  AdNetworkKind Kind() const override;
  void Initialize(const AdNetworkInitOptions& options, AdNetworkInitDone onDone) override;
  void Load(AdFormat format, const std::string& unitId, const AdRequestExtras& extras, AdLoadCallbacks callbacks,
            BannerPosition position = BannerPosition::Bottom) override;
  bool IsReady(AdFormat format, const std::string& unitId) override;
  void Show(AdFormat format, const std::string& unitId, const std::string& placement, AdShowCallbacks callbacks) override;
  void ShowBanner(const std::string& unitId, AdShowCallbacks callbacks) override;
  void HideBanner(const std::string& unitId) override;
  void DestroyBanner(const std::string& unitId) override;
  float BannerHeight(const std::string& unitId) override;
  void AbandonShow(AdFormat format, const std::string& unitId) override;

  const Tally& Counts() const;
  // A full-screen ad of this network is on screen (shown, not yet closed, failed or abandoned).
  bool IsShowingFullScreen() const;

  // The name a player sees on a test ad: "AdMob", "AppLovin MAX", "FairBid".
  static const char* DisplayName(AdNetworkKind kind);
  // The client name a paid impression carries: "ADMOB", "APPLOVIN", "FAIRBID".
  static const char* PlatformName(AdNetworkKind kind);
  // The format text of a paid impression: "Interstitial", "Rewarded_Video", "Open_Ad", "Banner".
  static const char* RevenueFormat(AdFormat format);

  struct State;  // shared with the answers still on their way

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
