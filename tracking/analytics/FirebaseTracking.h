#pragma once
// The one sender of the game's analytics. Event records, bare event names and user properties
// wait in three bounded queues until the analytics backend is ready (Vantor::Static::
// IsFirebaseReady); from then on they are sent at once, while what waited is sent one item per
// frame, records first, so an early burst never stalls a single frame. A full queue drops its
// oldest item and counts it in the log.
//
// While no sender component is in the scene (tools, tests of other layers) nothing could ever
// drain the queues, so events then go straight to the analytics service.
//
//   Vantor::Tracking::FirebaseTracking::LogEvent(Analytics::Feature_CLICK_BUTTON{"menu_setting", ""});
#include <cstddef>
#include <string>
#include <vector>

#include "framework/host/SingletonComponent.h"
#include "tracking/analytics/EventRecord.h"

namespace Vantor::Tracking {

class FirebaseTracking : public Vantor::SingletonComponent<FirebaseTracking> {
 public:
  static constexpr size_t kQueueLimit = 1024;          // per queue
  static constexpr float kReachabilityPeriod = 10.0f;  // seconds between reachability checks
  static constexpr size_t kUserPropertyValueLimit = 36;  // characters of a device property

  // Authored with the scene.
  bool isTrackingRevenueThreshold = false;
  float taichiThreshold = 0.0f;  // US dollars
  std::string appIdsAdmob;       // ad unit ids separated by bars
  std::vector<std::string> _appIdsAdmob;
  std::vector<std::string> Network_Admob{"Google AdMob", "Google AdMob Native", "AdMob Native", "AdMob"};

  template <EventRecord R>
  static void LogEvent(const R& record) {
    LogRecord(record.Properties());
  }
  static void LogRecord(RecordProperties properties);
  static void LogEvent(const std::string& eventName);
  static void SetUserProperty(const std::string& name, const std::string& value);

  static void TrackRevenue(const std::string& adPlatform, double value, const std::string& network,
                           const std::string& unitId, const std::string& format, const std::string& placement,
                           const std::string& networkPlacement);
  static void TrackAdImpression(const std::string& adType);

  static void SetUserPropertyLevel(int level);
  static void SetUserPropertyHardCurrency(int amount);
  static void SetUserPropertySoftCurrency(int amount);
  static void SetUserPropertyStatusInternet();

  static int InterstitialImpressionCount();
  static void SetInterstitialImpressionCount(int count);
  static int RewardImpressionCount();
  static void SetRewardImpressionCount(int count);

  static bool IsInitialized();
  // Items waiting: records, event names, user properties.
  static size_t QueuedItems();
  static size_t DroppedItems();
  // Sends the oldest waiting item, records before names before properties; nothing before
  // initialisation. Called once per frame by the component.
  static void SendOneQueuedItem();
  // Back to the state of a fresh process (tests).
  static void ResetState();

  void Update() override;

 protected:
  // The sender outlives scene loads.
  void Init() override;

 private:
  void Initialize();
  void SetDeviceProperties();
  void CheckReachability();
  void TrackRevenueNow(const std::string& adPlatform, double value, const std::string& network,
                       const std::string& unitId, const std::string& format, const std::string& placement,
                       const std::string& networkPlacement);
  void SendThresholdEventWhenReached(double value);

  float sinceReachabilityCheck_ = 0.0f;
};

}  // namespace Vantor::Tracking
