#pragma once
// Test doubles for every outside service, and a bundle that installs them all at once:
//
//   doubles::FakeServices fakes = doubles::FakeServices::Install();  // every service faked
//   ... drive the game ...
//   EXPECT_EQ(fakes.analytics->Count("level_status"), 1);
//
// Install puts the fakes into platform::Services; the bundle's destructor puts the local
// stand-ins back (platform::ResetServices), so a test leaves nothing behind. Each fake records
// the calls it gets and answers as its public fields say.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FakeAdNetwork.h"
#include "platform/Services.h"

namespace doubles {

class FakeAnalytics : public platform::AnalyticsService {
 public:
  std::vector<platform::AnalyticsEvent> events;
  std::vector<std::pair<std::string, std::string>> userProperties;  // in the order they were set
  std::string userId;
  // Called with each event as it arrives: a test can look at the game at that very moment.
  std::function<void(const platform::AnalyticsEvent&)> onEvent;

  void LogEvent(const platform::AnalyticsEvent& event) override {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    userProperties.emplace_back(name, value);
  }
  void SetUserId(const std::string& id) override { userId = id; }

  std::vector<platform::AnalyticsEvent> Named(const std::string& name) const;
  int Count(const std::string& name) const { return int(Named(name).size()); }
  // The last value set for the property; nullopt when it was never set.
  std::optional<std::string> UserProperty(const std::string& name) const;
};

class FakeRemoteConfig : public platform::RemoteConfigService {
 public:
  std::map<std::string, std::string> remote;    // values the "server" holds
  std::map<std::string, std::string> defaults;  // what SetDefaults registered
  bool readable = true;                         // false: every read fails, callers use their fallback
  platform::FetchInfo fetchAnswer{platform::FetchStatus::Success, platform::FetchFailure::None, {}, "now"};
  std::vector<std::string> reads;
  int fetches = 0;

  void SetDefaults(const std::map<std::string, std::string>& values) override { defaults = values; }
  void Fetch(std::function<void(const platform::FetchInfo&)> onDone) override;
  void Activate(std::function<void()> onDone) override {
    if (onDone) onDone();
  }
  std::optional<platform::RemoteValue> Value(const std::string& key) override;
  platform::FetchInfo LastFetch() override { return fetchAnswer; }
};

class FakeAttribution : public platform::AttributionService {
 public:
  std::optional<platform::AttributionConfig> started;
  std::vector<std::string> events;
  std::vector<platform::AttributionRevenue> revenues;

  void Start(const platform::AttributionConfig& config) override { started = config; }
  void TrackEvent(const std::string& token) override { events.push_back(token); }
  void TrackAdRevenue(const platform::AttributionRevenue& revenue) override { revenues.push_back(revenue); }
};

class FakeConsent : public platform::ConsentService {
 public:
  std::string updateError, formError;  // empty: success
  bool canRequestAds = true;
  std::vector<std::string> calls;      // "update", "form-if-required", "load", "show", "reset"

  void RequestInfoUpdate(const platform::ConsentRequest&, Done onDone) override { Answer("update", updateError, onDone); }
  void LoadAndShowFormIfRequired(Done onDone) override { Answer("form-if-required", formError, onDone); }
  void LoadForm(Done onDone) override { Answer("load", formError, onDone); }
  void ShowForm(Done onDone) override { Answer("show", formError, onDone); }
  bool CanRequestAds() override { return canRequestAds; }
  void Reset() override { calls.push_back("reset"); }

 private:
  void Answer(const char* call, const std::string& error, const Done& onDone) {
    calls.push_back(call);
    if (onDone) onDone(error);
  }
};

class FakeOnlineServices : public platform::OnlineServices {
 public:
  std::string error;  // empty: initialisation succeeds
  std::vector<std::string> environments;

  void Initialize(const std::string& environment, std::function<void(const std::string&)> onDone) override {
    environments.push_back(environment);
    if (onDone) onDone(error);
  }
};

class FakeHaptics : public platform::HapticsService {
 public:
  bool prepared = false;
  std::vector<int> pulses;  // lengths in milliseconds, newest last

  void Prepare() override { prepared = true; }
  bool IsPrepared() override { return prepared; }
  void Pulse(int milliseconds) override { pulses.push_back(milliseconds); }
};

// A review flow that opens and stays open until the test completes it (or completes by itself
// when autoComplete is set).
class FakeReview : public platform::ReviewService {
 public:
  std::optional<platform::ReviewResult> autoComplete;
  int requests = 0;

  void RequestReview(std::function<void(platform::ReviewResult)> onDone) override;
  bool IsOpen() const { return !pending_.empty(); }
  // Finishes every open flow with `result`; false when none was open.
  bool Complete(platform::ReviewResult result = platform::ReviewResult::Completed);

 private:
  std::vector<std::function<void(platform::ReviewResult)>> pending_;
};

class FakeNotifications : public platform::NotificationService {
 public:
  std::vector<platform::NotificationChannelGroup> groups;
  std::vector<platform::NotificationChannel> channels;
  std::vector<platform::Notification> scheduled;  // cleared by CancelAllScheduled
  int cancelDisplayed = 0, cancelScheduled = 0, permissionRequests = 0;
  platform::NotificationPermission permission = platform::NotificationPermission::Pending;
  // What the permission becomes when requested.
  platform::NotificationPermission answer = platform::NotificationPermission::Granted;

  void RegisterChannelGroup(const platform::NotificationChannelGroup& group) override { groups.push_back(group); }
  void RegisterChannel(const platform::NotificationChannel& channel) override { channels.push_back(channel); }
  int Schedule(const platform::Notification& notification) override {
    scheduled.push_back(notification);
    return int(scheduled.size());
  }
  void CancelAllDisplayed() override { ++cancelDisplayed; }
  void CancelAllScheduled() override {
    ++cancelScheduled;
    scheduled.clear();
  }
  void RequestPermission() override {
    ++permissionRequests;
    permission = answer;
  }
  platform::NotificationPermission Permission() override { return permission; }
};

class FakeLocation : public platform::LocationService {
 public:
  std::optional<std::string> country;  // the answer of every lookup
  int lookups = 0;

  void LookupCountry(std::function<void(std::optional<std::string>)> onDone) override {
    ++lookups;
    if (onDone) onDone(country);
  }
};

class FakeNetworkCheck : public platform::NetworkCheck {
 public:
  platform::Reachability reachability = platform::Reachability::ViaLocalArea;
  platform::NetworkStatus probeAnswer = platform::NetworkStatus::Connected;
  int probes = 0;

  platform::Reachability CurrentReachability() override { return reachability; }
  void Probe(std::function<void(platform::NetworkStatus)> onDone) override {
    ++probes;
    if (onDone) onDone(probeAnswer);
  }
};

class FakeDeviceInfo : public platform::DeviceInfo {
 public:
  int memoryMegabytes = 4096;
  std::string processor = "fake-cpu";
  float screenDpi = 420;
  std::string installId = "fake-install-id";
  std::string language = "en";
  std::string locale = "en_US";
  std::optional<platform::StorageFigures> storage = platform::StorageFigures{4096, 16u << 20, 8u << 20};

  int MemoryMegabytes() override { return memoryMegabytes; }
  std::string ProcessorType() override { return processor; }
  float ScreenDpi() override { return screenDpi; }
  std::string InstallId() override { return installId; }
  std::string SystemLanguage() override { return language; }
  std::string Locale() override { return locale; }
  std::optional<platform::StorageFigures> Storage() override { return storage; }
};

class FakeUrlOpener : public platform::UrlOpener {
 public:
  std::vector<std::string> opened;
  bool answer = true;

  bool Open(const std::string& url) override {
    opened.push_back(url);
    return answer;
  }
};

class FakeClipboard : public platform::Clipboard {
 public:
  std::string text;

  void SetText(const std::string& value) override { text = value; }
  std::string GetText() override { return text; }
  bool HasText() override { return !text.empty(); }
};

// Every fake, installed together. Move-only; the last owner puts the local stand-ins back.
class FakeServices {
 public:
  std::shared_ptr<FakeConsent> consent = std::make_shared<FakeConsent>();
  std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
  std::shared_ptr<FakeRemoteConfig> remoteConfig = std::make_shared<FakeRemoteConfig>();
  std::shared_ptr<FakeAttribution> attribution = std::make_shared<FakeAttribution>();
  std::shared_ptr<FakeOnlineServices> online = std::make_shared<FakeOnlineServices>();
  std::shared_ptr<FakeHaptics> haptics = std::make_shared<FakeHaptics>();
  std::shared_ptr<FakeReview> review = std::make_shared<FakeReview>();
  std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
  std::shared_ptr<FakeLocation> location = std::make_shared<FakeLocation>();
  std::shared_ptr<FakeNetworkCheck> network = std::make_shared<FakeNetworkCheck>();
  std::shared_ptr<FakeDeviceInfo> device = std::make_shared<FakeDeviceInfo>();
  std::shared_ptr<FakeUrlOpener> urls = std::make_shared<FakeUrlOpener>();
  std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
  // The three ad networks: each fills every load and closes every ad a frame later unless its
  // scripts say otherwise.
  std::shared_ptr<FakeAdNetwork> admob = std::make_shared<FakeAdNetwork>(platform::AdNetworkKind::Admob);
  std::shared_ptr<FakeAdNetwork> applovin = std::make_shared<FakeAdNetwork>(platform::AdNetworkKind::Applovin);
  std::shared_ptr<FakeAdNetwork> fairbid = std::make_shared<FakeAdNetwork>(platform::AdNetworkKind::Fairbid);

  static FakeServices Install();

  // Every ad unit of the three networks that has no script of its own follows `script`.
  void AdsFollow(const FakeAdUnitScript& script);
  // The placements of the full-screen shows of `format` on the three networks, in order.
  std::vector<std::string> AdPlacements(platform::AdFormat format) const;

 private:
  // Puts the local stand-ins back when the last owner of the bundle goes.
  class StandInsBack {
   public:
    StandInsBack() = default;
    StandInsBack(StandInsBack&& other) noexcept : owner_(std::exchange(other.owner_, false)) {}
    StandInsBack& operator=(StandInsBack&&) = delete;
    ~StandInsBack();

   private:
    bool owner_ = true;
  };

  FakeServices() = default;
  StandInsBack standInsBack_;
};

}  // namespace doubles
