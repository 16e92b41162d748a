#pragma once
// The one seam between the game and the outside services. The game reaches every service
// through the bundle installed here; nothing else in the game knows which implementation
// answers. At start-up the app installs its bundle once; until then, and after
// ResetServices, the local stand-ins of LocalServices.h answer.
//
//   platform::Services::Current().review->RequestReview(...);
//   platform::Services::Install({.review = myReview});   // the other services: local stand-ins
//
// Main thread only. Install replaces the whole bundle: a service left empty in the bundle is
// filled with its local stand-in. Callers keep a copy of the pointer for the length of a call
// (`auto review = Services::Current().review;`), so a service that installs another bundle from its
// own callback stays alive until it returns.
#include <cstdint>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/AdNetworkService.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/Clipboard.h"
#include "platform/ConsentService.h"
#include "platform/DependencyCheck.h"
#include "platform/DeviceInfo.h"
#include "platform/HapticsService.h"
#include "platform/LocalAdOptions.h"
#include "platform/LocationService.h"
#include "platform/NetworkCheck.h"
#include "platform/NotificationService.h"
#include "platform/OnlineServices.h"
#include "platform/RemoteConfigService.h"
#include "platform/ReviewService.h"
#include "platform/UrlOpener.h"

namespace platform {

class DesktopNotifier;

struct Services {
  std::shared_ptr<ConsentService> consent{};
  std::shared_ptr<AnalyticsService> analytics{};
  std::shared_ptr<RemoteConfigService> remoteConfig{};
  std::shared_ptr<AttributionService> attribution{};
  std::shared_ptr<OnlineServices> online{};
  std::shared_ptr<HapticsService> haptics{};
  std::shared_ptr<ReviewService> review{};
  std::shared_ptr<NotificationService> notifications{};
  std::shared_ptr<LocationService> location{};
  std::shared_ptr<NetworkCheck> network{};
  std::shared_ptr<DeviceInfo> device{};
  std::shared_ptr<UrlOpener> urls{};
  std::shared_ptr<Clipboard> clipboard{};
  // Last, so bundles listed in order before it came keep reading as they did.
  std::shared_ptr<DependencyCheck> dependencies{};
  // The three ad networks the game's ad units talk to.
  std::shared_ptr<AdNetworkService> admob{};
  std::shared_ptr<AdNetworkService> applovin{};
  std::shared_ptr<AdNetworkService> fairbid{};

  static void Install(Services bundle);
  static const Services& Current();
};

// What the network check's stand-in answers, and the real probes it may ask instead.
struct LocalNetworkOptions {
  // The stand-in's answer while no address is set: offline, online, or behind a captive
  // portal (its login page answers every probe; wins over `online`).
  bool online = false;
  bool captivePortal = false;
  // Connectivity probe answering HTTP 204 when online; empty: the stand-in answers.
  std::string probeUrl{};
  // Captive-portal detection page showing kPortalSuccessPage when online; empty: the stand-in answers.
  std::string portalUrl{};
};

// What the location's stand-in answers, and the real lookup it may ask instead.
struct LocalLocationOptions {
  // The stand-in's country code (any case); empty: the lookup fails.
  std::string country{};
  // IP geolocation service answering JSON with a "country" field; empty: the stand-in answers.
  std::string lookupUrl{};
  // Whether the stand-in's answer gets through: an offline stand-in network (or one behind a
  // captive portal) lets no lookup through either. Set from the network options.
  bool reachable = true;
};

// A record file of a stand-in (analytics.jsonl, attribution.jsonl) in the data folder.
struct LocalSinkOptions {
  // The size past which the file becomes "<name>.1" and a new one starts.
  std::uintmax_t maxFileBytes = std::uintmax_t{4} << 20;
};

// Where the analytics stand-in also sends its events, in batches by HTTP POST, and how.
// Without an address nothing is sent and no queue is kept.
struct LocalCollectorOptions {
  // The collector's address (https; http only on this machine); empty: no collector.
  std::string url{};
  // Most events in one request.
  int batchSize = 25;
  // Longest wait before the events that came in are sent, when fewer than a batch are waiting.
  std::chrono::milliseconds flushInterval{5000};
  // Size of the queue on disk past which the oldest waiting events are dropped.
  std::uintmax_t maxQueueBytes = std::uintmax_t{1} << 20;
  // How long a request may take.
  std::chrono::milliseconds timeout{10000};

  bool Enabled() const { return !url.empty(); }
};

// Where the remote-configuration stand-in takes its values from, and how its fetch behaves.
// Without a template file or an address there is no server: every read is unreadable.
struct LocalRemoteConfigOptions {
  // A file in the template form the remote-config service exports, read at each fetch.
  std::string templateFile{};
  // An address serving that form (https; http only on this machine), asked at each fetch.
  std::string url{};
  // Real time a fetch takes before it asks its source.
  std::chrono::milliseconds latency{0};
  // The share of fetches that fail (0 to 1) before the source is asked.
  double failureRate = 0;
  // How long an address may take to answer.
  std::chrono::milliseconds timeout{10000};

  bool HasSource() const { return !templateFile.empty() || !url.empty(); }
};

// How the stand-in review flow answers: whether the store's review is there at all (a game not
// installed from the store has none), how it is answered, and how long it takes to come.
enum class ReviewMode {
  Ask,    // the review sheet is drawn (through the review presenter) and the player answers it
  Close,  // the flow closes by itself, as if the player left it at once
};

struct LocalReviewOptions {
  bool available = true;
  ReviewMode answer = ReviewMode::Ask;
  // Real time from the request to the sheet (or to the answer).
  std::chrono::milliseconds latency{300};
};

// How the local stand-ins behave where a choice exists. The defaults never leave the
// process: no browser, no network traffic. The services file (ServicesFile.h) fills them.
struct LocalServiceOptions {
  // Let the URL opener start the desktop's browser (xdg-open). Only the app sets this.
  bool allowBrowser = false;
  LocalNetworkOptions network{};
  LocalLocationOptions location{};
  LocalSinkOptions analytics{};
  LocalSinkOptions attribution{};
  LocalRemoteConfigOptions remoteConfig{};
  // What the analytics backend's dependency check answers; anything but Available keeps
  // analytics and remote configuration off for the run.
  DependencyStatus analyticsDependencies = DependencyStatus::Available;
  // Screen density the app knows from its display; 0 = unknown.
  float screenDpi = 0;
  // Where analytics events are also sent (the services file's analytics section).
  LocalCollectorOptions collector{};
  // The stand-in ad networks (AdMob, AppLovin MAX, FairBid) and the consent platform.
  LocalAdOptions ads{};
  LocalConsentOptions consent{};
  // Seeds the stand-ins' random draws (ad fill and failures) so a run can be repeated; unset:
  // seeded from the system.
  std::optional<std::uint32_t> seed{};
  // The store's review flow.
  LocalReviewOptions review{};
  // Shows reminders that fall due while the game runs on the desktop; none: nothing is shown.
  // Only the app sets this.
  std::shared_ptr<DesktopNotifier> desktopNotifier{};
};

// A bundle of fresh local stand-ins.
Services MakeLocalServices(const LocalServiceOptions& options = {});
// Puts back fresh local stand-ins with the default options (the process-wide reset calls it).
void ResetServices();

}  // namespace platform
