#pragma once
// Local stand-ins for the outside services: what answers when no real service is installed
// (desktop builds, tests that do not install doubles). They behave as a device without the
// service would look to the game, and write what they do to the log so a player or a test can
// see it. None of them opens a browser or talks to the network unless LocalServiceOptions
// asks for it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "platform/Services.h"
#include "platform/local/DesktopNotifier.h"
#include "platform/local/AnalyticsCollector.h"
#include "platform/local/JsonlSink.h"
#include "platform/local/LocalRemoteConfig.h"

namespace platform {

// The consent platform as the services file's "consent" section says: no form required (the
// default: ads may be requested), or a required form answered at once ("consent", "refuse") or
// by the player through the ad presenter ("ask"). A refusal leaves ads off. Nothing is kept
// between runs, so a required form comes at every launch. Every answer comes in a later frame.
class LocalConsent : public ConsentService {
 public:
  static constexpr const char* kNotUpdated = "Consent information was not requested";
  static constexpr const char* kNoFormLoaded = "No consent form was loaded";
  static constexpr const char* kNoPresenter = "No consent form can be shown: nothing presents it";
  static constexpr const char* kFormShowing = "A consent form is already showing";

  explicit LocalConsent(LocalConsentOptions options = {});
  void RequestInfoUpdate(const ConsentRequest& request, Done onDone) override;
  void LoadAndShowFormIfRequired(Done onDone) override;
  void LoadForm(Done onLoaded) override;
  void ShowForm(Done onDismissed) override;
  bool CanRequestAds() override;
  void Reset() override;

  struct State;

 private:
  std::shared_ptr<State> state_;  // shared with answers still on their way
};

// Writes each event as a "track_event: " line and each user property as a
// "set_user_properties :" line (context "Tracking"), and appends each event to analytics.jsonl
// in the data folder as one collection request: {"client_id", "user_id" (once set),
// "timestamp_micros", "user_properties": {name: {"value"}}, "events": [{"name", "params"}]}.
// An event or user property that breaks the service's rules (AnalyticsRules.h) is dropped, as
// the service would drop it: logged with its field and counted. User properties stay set across
// runs, as the service keeps them on the device: they are kept in the settings store. With a
// collector address the events are also sent there in batches, through a queue on disk
// (AnalyticsCollector.h).
class LocalAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kUserPropertiesKey = "platform_analytics_user_properties";
  explicit LocalAnalytics(LocalSinkOptions options = {}, LocalCollectorOptions collector = {});
  void LogEvent(const AnalyticsEvent& event) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override;

  // The request line for `event` as it would be written now.
  std::string RequestLine(const AnalyticsEvent& event) const;
  // Events and user properties dropped for breaking a rule.
  int DroppedRecords() const { return dropped_; }
  const JsonlSink& Sink() const { return sink_; }
  // The collector the events also go to; null without an address.
  AnalyticsCollector* Collector() const { return collector_.get(); }

 private:
  bool Passes(const std::vector<std::string>& faults);
  // The user properties, those of earlier runs read from the settings store on first use.
  std::map<std::string, std::string>& UserProperties();
  const std::map<std::string, std::string>& UserProperties() const;

  JsonlSink sink_;
  std::unique_ptr<AnalyticsCollector> collector_;
  mutable std::map<std::string, std::string> userProperties_;
  mutable bool userPropertiesRead_ = false;
  std::string userId_;
  int dropped_ = 0;
};

// Writes starts, events and revenue reports to the log (context "Adjust"), and appends each
// event and revenue report to attribution.jsonl in the data folder as one server-to-server
// record: {"s2s": 1, "app_token", "environment", "created_at_unix", "event_token" (events) or
// "source", "revenue", "currency" and the ad's network, unit and placement (revenue),
// "callback_params"}. A revenue that is not a finite amount of at least 0 is logged and dropped.
// As the tracker does, what is tracked before Start waits (the newest kWaitingLimit records) and
// is written at Start with the started app token and environment and its own creation time.
class LocalAttribution : public AttributionService {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";
  static constexpr size_t kWaitingLimit = 1024;
  explicit LocalAttribution(LocalSinkOptions options = {}) : sink_(kFileName, options.maxFileBytes) {}
  void Start(const AttributionConfig& config) override;
  void TrackEvent(const std::string& eventToken) override;
  void TrackAdRevenue(const AttributionRevenue& revenue) override;

  // Records refused, and records that waited before Start and had to make room.
  int DroppedRecords() const { return dropped_; }
  size_t WaitingRecords() const { return waiting_.size(); }
  const JsonlSink& Sink() const { return sink_; }

 private:
  // One event (its token) or one revenue report, as tracked.
  struct Record {
    long long createdAtUnix = 0;
    std::string eventToken;
    std::optional<AttributionRevenue> revenue;
  };
  void Keep(Record record);
  void Write(const Record& record);

  JsonlSink sink_;
  AttributionConfig config_{};
  bool started_ = false;
  std::vector<Record> waiting_;
  int dropped_ = 0;
};

// Nothing to start locally: initialisation succeeds at once.
class LocalOnlineServices : public OnlineServices {
 public:
  void Initialize(const std::string& environment, std::function<void(const std::string&)> onDone) override;
};

// On a desktop there is nothing to shake: each pulse is written to the log and counted.
class LocalHaptics : public HapticsService {
 public:
  void Prepare() override;
  bool IsPrepared() override { return prepared_; }
  void Pulse(int milliseconds) override;
  const std::vector<int>& Pulses() const { return pulses_; }

 private:
  bool prepared_ = false;
  std::vector<int> pulses_;
};

// The store's review flow as the services file's "review" section says, answering in a later
// frame after its latency in real time: unavailable (the game was not installed from the store),
// or the review sheet drawn by the installed review presenter and answered by the player, or a
// flow that closes by itself. Without a presenter the sheet is only logged ("In-app review would
// open here") and the flow completes. One flow at a time: a request while one is open completes
// at once, as the store ignores a second launch.
class LocalReview : public ReviewService {
 public:
  explicit LocalReview(LocalReviewOptions options = {});
  void RequestReview(std::function<void(ReviewResult)> onDone) override;
  bool IsOpen() const { return state_->open; }

  struct State {
    LocalReviewOptions options;
    bool open = false;
  };

 private:
  std::shared_ptr<State> state_;  // shared with answers still on their way
};

// Keeps the schedule where the device would: in the settings store (kScheduleKey, a JSON array
// of {"id", "channel", "title", "text", "fire"}, the fire time in ISO 8601 local time), so it
// outlives the run and `--list-notifications` can show it. A reminder that falls due while the
// game runs (in practice: in the background, as returning cancels them all) leaves the
// schedule and goes to the desktop notifier; without one (headless, tests) or when it has no
// notification service, that is logged once and nothing is shown. Reminders that fell due
// while the game was closed are dropped when the stand-in first reads the schedule. In the
// browser none is kept or shown, and the log says so once.
class LocalNotifications : public NotificationService {
 public:
  static constexpr const char* kScheduleKey = "platform_notifications";
  using Clock = std::function<eng::DateTime()>;

  explicit LocalNotifications(std::shared_ptr<DesktopNotifier> desktop = nullptr, Clock clock = eng::DateTime::Now);
  ~LocalNotifications() override;
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  void RegisterChannelGroup(const NotificationChannelGroup& group) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const Notification& notification) override;
  void CancelAllDisplayed() override;
  void CancelAllScheduled() override;
  void RequestPermission() override;
  NotificationPermission Permission() override { return permission_; }
  // What is scheduled now, in the order it was scheduled.
  std::vector<Notification> Scheduled() const;
  // Shows the reminders due by now (the frame does this once a second).
  void ShowDue();

  // The schedule kept in the settings store, and its listing: one line per reminder,
  // "<fire time>  <title>  <text>" with the texts in JSON quotes, or a line saying none is.
  // A stored value that does not read is logged and reads as an empty schedule.
  static std::vector<Notification> StoredSchedule();
  static std::string ListSchedule(const std::vector<Notification>& schedule);

 private:
  void DropMissed();
  void EnsureFrameHook();

  std::shared_ptr<DesktopNotifier> desktop_;
  Clock clock_;
  bool missedDropped_ = false;
  bool saidNoDesktop_ = false;
  std::weak_ptr<int> hookAlive_;  // expires when the engine that runs the hook is reset
  int hookId_ = 0;
  double sinceCheck_ = 0;
  NotificationPermission permission_ = NotificationPermission::Pending;
};

// The country comes from the configured geolocation service, else from the options: the
// stand-in's fixed code, or unknown when none is set.
class LocalLocation : public LocationService {
 public:
  explicit LocalLocation(LocalLocationOptions options) : options_(std::move(options)) {}
  LocalLocation(std::string fixedCountry, std::string geolocationUrl)
      : LocalLocation(LocalLocationOptions{std::move(fixedCountry), std::move(geolocationUrl)}) {}
  void LookupCountry(std::function<void(std::optional<std::string>)> onDone) override;
  // Without an address: {"country":"<code>"} with 200, or a failed connection when no code is set.
  void FetchCountry(std::chrono::milliseconds timeout, eng::WebCallback onDone) override;
  // The two-letter country code in a geolocation answer, lower case; nullopt for an unreadable
  // answer (see ReadCountryAnswer).
  static std::optional<std::string> ParseCountry(const std::string& json);

 private:
  LocalLocationOptions options_;
};

// The configured probe decides; without one, the options: offline, online, or a captive portal.
// Reachability: with a probe address, the last answer of that probe; without, the options.
class LocalNetworkCheck : public NetworkCheck {
 public:
  explicit LocalNetworkCheck(LocalNetworkOptions options);
  explicit LocalNetworkCheck(std::string probeUrl) : LocalNetworkCheck(LocalNetworkOptions{.probeUrl = std::move(probeUrl)}) {}
  Reachability CurrentReachability() override;
  void Probe(std::function<void(NetworkStatus)> onDone) override;
  // Without an address the stand-in answers as such a probe would: 204 (or the success page)
  // online, a login page behind a portal, a failed connection offline.
  void FetchProbe(ProbeKind kind, std::chrono::milliseconds timeout, eng::WebCallback onDone) override;
  // The stand-in's answer to a probe of that kind.
  eng::WebResponse StandInAnswer(ProbeKind kind) const;

 private:
  const std::string& AddressOf(ProbeKind kind) const;

  LocalNetworkOptions options_;
  std::shared_ptr<NetworkStatus> lastStatus_;  // shared with replies still in flight
};

// Real figures of this machine where they are cheap to read.
class LocalDeviceInfo : public DeviceInfo {
 public:
  static constexpr const char* kInstallIdKey = "platform_install_id";
  explicit LocalDeviceInfo(float screenDpi) : screenDpi_(screenDpi) {}
  int MemoryMegabytes() override;
  std::string ProcessorType() override;
  float ScreenDpi() override { return screenDpi_; }
  // A random id made on first use and kept in the settings store.
  std::string InstallId() override;
  std::string SystemLanguage() override;
  std::string Locale() override;
  std::optional<StorageFigures> Storage() override;

  // The locale named by the environment ($LC_ALL, then $LC_MESSAGES, then $LANG), without
  // encoding and modifier ("de_DE.UTF-8@euro" -> "de_DE"); empty for "C", "POSIX" or nothing.
  static std::string LocaleFromEnvironment();

 private:
  float screenDpi_;
};

// Logs every address. Starts the desktop's browser (xdg-open) only when the app allowed it,
// and only for http and https addresses.
class LocalUrlOpener : public UrlOpener {
 public:
  explicit LocalUrlOpener(bool allowBrowser) : allowBrowser_(allowBrowser) {}
  bool Open(const std::string& url) override;

 private:
  bool allowBrowser_;
};

// Keeps the text in memory for this run.
class LocalClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override { text_ = text; }
  std::string GetText() override { return text_; }
  bool HasText() override { return !text_.empty(); }

 private:
  std::string text_;
};

}  // namespace platform
