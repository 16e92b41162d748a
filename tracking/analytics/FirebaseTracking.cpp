/*
 * Sends analytics events and user properties, holding them back until the backend is ready. While
 * a sender object exists but is not initialised, the static calls put their work into queues in
 * one shared state. Update waits for Static::IsFirebaseReady, runs Initialize, and from the next
 * update on sends one queued item at a time. Calls made after initialisation go out at once, so
 * they can overtake items still queued. Ad revenue takes its own path: it is never queued, and it
 * can feed a running total kept in the settings.
 */
#include "tracking/analytics/FirebaseTracking.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "framework/host/PellarSettings.h"
#include "framework/host/Static.h"
#include "framework/host/VDebug.h"
#include "platform/Services.h"
#include "playerdata/StoreLayout.h"

namespace Vantor::Tracking {
namespace {

constexpr const char* kContext = "Tracking";
// Settings key of the running revenue total. Renaming it would abandon the total already stored on
// a device.
constexpr const char* kRevenueTotalKey = "TaichiTroasCache";

using UserProperty = std::pair<std::string, std::string>;

// A queue that keeps the newest kQueueLimit items, counting what it had to drop.
template <class T>
struct BoundedQueue {
  std::deque<T> items;
  // Set by a push and cleared only by a Pop that finds the list empty. The Pop that takes the last
  // item leaves it set, and the one after clears it.
  bool flag = false;

  void Push(T item, const char* kind, size_t& dropped) {
    // Room is made before the new item is added, so the list never grows past the limit. The
    // dropped counter is shared by the three queues, so the number in the warning is their sum and
    // not that of the named kind.
    if (items.size() >= FirebaseTracking::kQueueLimit) {
      items.pop_front();
      ++dropped;
      // A burst could drop thousands: the first drop and every hundredth are enough to see it.
      if (dropped == 1 || dropped % 100 == 0)
        eng::Log::Warning(std::string("Analytics queue of ") + kind + " full: the oldest was dropped (" +
                             std::to_string(dropped) + " dropped so far)",
                         kContext);
    }
    items.push_back(std::move(item));
    flag = true;
  }
  // The oldest item, taken out; nullopt (and the flag cleared) when empty.
  std::optional<T> Pop() {
    if (!flag) return std::nullopt;
    if (items.empty()) {
      flag = false;
      return std::nullopt;
    }
    T item = std::move(items.front());
    items.pop_front();
    return item;
  }
};

// Shared by the static calls and the sender object. isInternetReachable holds the state found by
// the last check, not a live reading.
struct SenderState {
  bool initialized = false;
  bool isInternetReachable = false;
  size_t dropped = 0;
  BoundedQueue<RecordProperties> records;
  BoundedQueue<std::string> names;
  BoundedQueue<UserProperty> properties;
};

SenderState& State() {
  static SenderState state;
  return state;
}

// Whether events must wait: a sender exists that will send them once the backend is ready.
bool MustQueue() { return !State().initialized && FirebaseTracking::Peek() != nullptr; }

void SendEvent(const platform::AnalyticsEvent& event) {
  // The text is put together only when runtime debugging is on, which spares the string work
  // otherwise.
  if (PellarSettings::RuntimeDebug()) {
    std::string line = "track_event: " + event.name + " with: ";
    for (const auto& [name, value] : event.parameters) line += "\n" + name + ": " + value;
    VDebug::Log(line, kContext);
  }
  platform::Services::Current().analytics->LogEvent(event);
}

void SendRecord(const RecordProperties& properties) {
  // A record in which no property has a value makes no event, and nothing is sent.
  if (auto event = ToEvent(properties)) SendEvent(*event);
}

void SendName(const std::string& name) {
  VDebug::Log("track_event: " + name, kContext);
  platform::Services::Current().analytics->LogEvent({name, {}});
}

void SendUserProperty(const std::string& name, const std::string& value) {
  VDebug::Log("set_user_properties :" + name + " " + value, kContext);
  platform::Services::Current().analytics->SetUserProperty(name, value);
}

std::string Upper(std::string text) {
  // The character is taken as unsigned because toupper is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// The shortest text that reads back as the same number.
// (The web build's standard library has no floating-point to_chars.)
std::string NumberText(double value) {
  // Tries more digits until the text reads back as the same number: 0.25 gives "0.2" with one
  // digit, which differs, and "0.25" with two, which ends the loop. Seventeen significant digits
  // are enough for every finite double, and the longest such text fits the buffer.
  char buffer[32];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

std::vector<std::string> SplitUnitIds(std::string text) {
  // Removes every space, also inside an id, so "a | b" gives "a" and "b". An empty text gives an
  // empty list, and "a||b" keeps an empty piece in the middle.
  std::erase(text, ' ');
  std::vector<std::string> ids;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, '|')) ids.push_back(piece);
  return ids;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// In UTF-8 every byte of a character after its first has the top bits 10. For "é", C3 A9, the mask
// gives C0 for the first byte and 80 for the second, so only the second is a continuation.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first kUserPropertyValueLimit characters: the limit counts characters, and a cut inside a
// character of several bytes would leave a broken one.
std::string CutToLimit(std::string value) {
  // Counts first bytes only and cuts where the first character over the limit begins. With a limit
  // of 2, "aéb" is the bytes 61 C3 A9 62; the "b" at index 3 is the third character, so the first
  // three bytes stay and "é" is whole. Text within the limit comes back unchanged.
  size_t characters = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (IsContinuationByte(value[i])) continue;
    if (characters++ == FirebaseTracking::kUserPropertyValueLimit) {
      value.resize(i);
      break;
    }
  }
  return value;
}

bool Reachable() {
  auto network = platform::Services::Current().network;
  return network && network->CurrentReachability() != platform::Reachability::NotReachable;
}

}  // namespace

// Taken by value so that the list can be moved into the queue.
void FirebaseTracking::LogRecord(RecordProperties properties) {
  if (MustQueue()) {
    State().records.Push(std::move(properties), "records", State().dropped);
    return;
  }
  SendRecord(properties);
}

void FirebaseTracking::LogEvent(const std::string& eventName) {
  if (MustQueue()) {
    State().names.Push(eventName, "event names", State().dropped);
    return;
  }
  SendName(eventName);
}

void FirebaseTracking::SetUserProperty(const std::string& name, const std::string& value) {
  if (MustQueue()) {
    // Every call is queued, even for a name already waiting. The queue keeps call order, so the
    // latest value of a property is sent last.
    State().properties.Push({name, value}, "user properties", State().dropped);
    return;
  }
  SendUserProperty(name, value);
}

void FirebaseTracking::TrackRevenue(const std::string& adPlatform, double value, const std::string& network,
                                    const std::string& unitId, const std::string& format,
                                    const std::string& placement, const std::string& networkPlacement) {
  if (!State().initialized) return;  // revenue before initialisation is dropped, not queued
  FirebaseTracking* sender = Peek();
  if (!sender) {
    VDebug::LogError("FirebaseTracking is null", kContext);
    return;
  }
  sender->TrackRevenueNow(adPlatform, value, network, unitId, format, placement, networkPlacement);
}

void FirebaseTracking::TrackRevenueNow(const std::string& adPlatform, double value, const std::string& network,
                                       const std::string& unitId, const std::string& format,
                                       const std::string& placement, const std::string& networkPlacement) {
  // Runs before the impression's own events, so a threshold event reached by this impression goes
  // out ahead of them.
  if (isTrackingRevenueThreshold) SendThresholdEventWhenReached(value);
  const platform::AnalyticsEvent paid{"paid_ad_impression",
                                      {{"ad_platform", Upper(adPlatform)},
                                       {"currency", "usd"},
                                       {"value", NumberText(value)},
                                       {"ad_unit_name", unitId},
                                       {"ad_network", network},
                                       {"ad_format", format},
                                       {"placement", placement}}};
  SendEvent(paid);
  // Split again for each impression, so a change to appIdsAdmob takes effect with the next one.
  _appIdsAdmob = SplitUnitIds(appIdsAdmob);
  // A mediated impression served by AdMob counts only for the listed AdMob units.
  if (Contains(Network_Admob, network) && !Contains(_appIdsAdmob, networkPlacement)) return;
  // Repeats the parameters of paid_ad_impression under a second event name.
  SendEvent({"ad_impression", paid.parameters});
}

void FirebaseTracking::SendThresholdEventWhenReached(double value) {
  // Added up in double; only the stored total is rounded to float. With a threshold of 0.01, a
  // stored 0.008 and a value of 0.003 reach about 0.011, which is sent, and 0 is stored. A value
  // of 0.001 makes 0.009, which is only stored. A total equal to the threshold counts as reached.
  const double total = double(eng::Settings::GetFloat(kRevenueTotalKey, 0.0f)) + value;
  if (taichiThreshold <= total) {
    SendEvent({"ad_revenue_with_threshold", {{"currency", "usd"}, {"value", NumberText(total)}}});
    // The whole total was reported: start again so nothing is reported twice.
    eng::Settings::SetFloat(kRevenueTotalKey, 0.0f);
    return;
  }
  eng::Settings::SetFloat(kRevenueTotalKey, float(total));
}

void FirebaseTracking::TrackAdImpression(const std::string& adType) {
  // The type must match exactly, including case; any other type changes no count. The new count is
  // stored first, and the property then reports the value read back.
  if (adType == "Interstitial") {
    SetInterstitialImpressionCount(InterstitialImpressionCount() + 1);
    SetUserProperty("monet_inter_impression", std::to_string(InterstitialImpressionCount()));
  } else if (adType == "Rewarded") {
    SetRewardImpressionCount(RewardImpressionCount() + 1);
    SetUserProperty("monet_reward_impression", std::to_string(RewardImpressionCount()));
  }
}

void FirebaseTracking::SetUserPropertyLevel(int level) { SetUserProperty("unlock_level", std::to_string(level)); }
void FirebaseTracking::SetUserPropertyHardCurrency(int amount) {
  SetUserProperty("hard_currency_current", std::to_string(amount));
}
void FirebaseTracking::SetUserPropertySoftCurrency(int amount) {
  SetUserProperty("soft_currency_current", std::to_string(amount));
}
void FirebaseTracking::SetUserPropertyStatusInternet() {
  // Reports the stored state without checking the network, so callers must update that state
  // first.
  SetUserProperty("status_internet", State().isInternetReachable ? "_1" : "_0");
}

// Read inside their range, so a hand-edited count at the top of int cannot overflow on the next
// impression.
int FirebaseTracking::InterstitialImpressionCount() {
  return nController::StoreLayout::kInterstitialImpressionCount.Holder().Value();
}
void FirebaseTracking::SetInterstitialImpressionCount(int count) {
  nController::StoreLayout::kInterstitialImpressionCount.Holder().Value(count);
}
int FirebaseTracking::RewardImpressionCount() {
  return nController::StoreLayout::kRewardImpressionCount.Holder().Value();
}
void FirebaseTracking::SetRewardImpressionCount(int count) {
  nController::StoreLayout::kRewardImpressionCount.Holder().Value(count);
}

bool FirebaseTracking::IsInitialized() { return State().initialized; }

size_t FirebaseTracking::QueuedItems() {
  const SenderState& s = State();
  return s.records.items.size() + s.names.items.size() + s.properties.items.size();
}

size_t FirebaseTracking::DroppedItems() { return State().dropped; }

void FirebaseTracking::SendOneQueuedItem() {
  // Sends at most one item per call, in the order records, names, properties. With two records and
  // one name waiting, the name goes out on the third call. Order is kept within a kind but not
  // between kinds, and a record that yields no event still uses up its call.
  SenderState& s = State();
  if (!s.initialized) return;
  if (auto record = s.records.Pop()) return SendRecord(*record);
  if (auto name = s.names.Pop()) return SendName(*name);
  if (auto property = s.properties.Pop()) SendUserProperty(property->first, property->second);
}

// Forgets the queued items and the drop count and returns to the uninitialised state. The revenue
// total and the impression counts are not part of this state and stay as they are.
void FirebaseTracking::ResetState() { State() = SenderState{}; }

// The sender must outlive scene changes, because its Update is what initialises the tracking and
// empties the queues.
void FirebaseTracking::Init() { GetObject().GetWorld().KeepAcrossScenes(GetObject()); }

void FirebaseTracking::Update() {
  if (!State().initialized) {
    // The update that initialises returns right after, so the queued items start going out with
    // the next one.
    if (Static::IsFirebaseReady) Initialize();
    return;
  }
  SendOneQueuedItem();
  // Unscaled time keeps the checks running while game time is slowed or stopped.
  sinceReachabilityCheck_ += eng::Time::UnscaledDeltaTime();
  if (sinceReachabilityCheck_ >= kReachabilityPeriod) {
    // Starting again from zero, instead of subtracting the period, means one long frame leads to a
    // single check.
    sinceReachabilityCheck_ = 0.0f;
    CheckReachability();
  }
}

void FirebaseTracking::Initialize() {
  auto device = platform::Services::Current().device;
  // The user id is set before any queued event goes out. Without a device service an empty id is
  // passed.
  platform::Services::Current().analytics->SetUserId(device ? device->InstallId() : std::string());
  // Must come before the property calls below: with the flag still false they would be queued
  // instead of sent.
  State().initialized = true;  // from here on the operations send at once
  State().isInternetReachable = Reachable();
  SetUserPropertyStatusInternet();
  SetDeviceProperties();
  VDebug::Log("Init Completed", kContext);
}

void FirebaseTracking::CheckReachability() {
  const bool reachable = Reachable();
  // Sends the property only when the state changes, so a steady connection causes no repeated
  // traffic.
  if (reachable == State().isInternetReachable) return;
  State().isInternetReachable = reachable;
  SetUserPropertyStatusInternet();
}

void FirebaseTracking::SetDeviceProperties() {
  auto device = platform::Services::Current().device;
  // Without a device service none of the device properties are set.
  if (!device) return;
  SetUserProperty("device_ram", CutToLimit(std::to_string(device->MemoryMegabytes())));
  SetUserProperty("device_chip", CutToLimit(device->ProcessorType()));
  SetUserProperty("device_dpi", CutToLimit(std::to_string(int(device->ScreenDpi()))));
  if (auto storage = device->Storage()) {
    // Shifting by 30 divides by 1024 three times and rounds down, so 64,000,000,000 bytes are
    // reported as "59". When no storage information is available the property is left out.
    SetUserProperty("device_capacity", CutToLimit(std::to_string(storage->CapacityBytes() >> 30)));
  }
}

}  // namespace Vantor::Tracking
