/*
 * Holds the longer bodies of the service fakes and the bundle that installs them. The fakes record
 * a call first and then answer from their public fields, inside the call; only a review without
 * autoComplete waits, until Complete. The bundle shares its fakes with platform::Services, so a
 * test can change them after Install.
 */
#include "FakeServices.h"

namespace doubles {

std::vector<platform::AnalyticsEvent> FakeAnalytics::Named(const std::string& name) const {
  std::vector<platform::AnalyticsEvent> named;
  for (auto& event : events)
    if (event.name == name) named.push_back(event);
  return named;
}

std::optional<std::string> FakeAnalytics::UserProperty(const std::string& name) const {
  for (auto it = userProperties.rbegin(); it != userProperties.rend(); ++it)
    if (it->first == name) return it->second;
  return std::nullopt;
}

void FakeRemoteConfig::Fetch(std::function<void(const platform::FetchInfo&)> onDone) {
  ++fetches;
  if (onDone) onDone(fetchAnswer);
}

// The read is recorded even when it fails. A remote value hides a default and needs no Fetch or
// Activate first; a key in neither map gives an empty RemoteValue, not nullopt.
std::optional<platform::RemoteValue> FakeRemoteConfig::Value(const std::string& key) {
  reads.push_back(key);
  if (!readable) return std::nullopt;
  if (auto it = remote.find(key); it != remote.end()) return platform::RemoteValue{it->second, platform::RemoteValueSource::Remote};
  if (auto it = defaults.find(key); it != defaults.end())
    return platform::RemoteValue{it->second, platform::RemoteValueSource::Default};
  return platform::RemoteValue{};
}

void FakeReview::RequestReview(std::function<void(platform::ReviewResult)> onDone) {
  ++requests;
  if (autoComplete) {
    if (onDone) onDone(*autoComplete);
    return;
  }
  pending_.push_back(std::move(onDone));
}

bool FakeReview::Complete(platform::ReviewResult result) {
  if (pending_.empty()) return false;
  // Taken out first, so a review requested from a callback stays open for the next Complete.
  auto done = std::move(pending_);
  pending_.clear();
  for (auto& onDone : done)
    if (onDone) onDone(result);
  return true;
}

FakeServices FakeServices::Install() {
  FakeServices fakes;
  platform::Services::Install({.consent = fakes.consent,
                               .analytics = fakes.analytics,
                               .remoteConfig = fakes.remoteConfig,
                               .attribution = fakes.attribution,
                               .online = fakes.online,
                               .haptics = fakes.haptics,
                               .review = fakes.review,
                               .notifications = fakes.notifications,
                               .location = fakes.location,
                               .network = fakes.network,
                               .device = fakes.device,
                               .urls = fakes.urls,
                               .clipboard = fakes.clipboard,
                               .admob = fakes.admob,
                               .applovin = fakes.applovin,
                               .fairbid = fakes.fairbid});
  return fakes;
}

void FakeServices::AdsFollow(const FakeAdUnitScript& script) {
  for (const auto& network : {admob, applovin, fairbid}) network->defaultScript = script;
}

// Grouped by network, admob, applovin, then fairbid, so the order across networks is not the order
// in time.
std::vector<std::string> FakeServices::AdPlacements(platform::AdFormat format) const {
  std::vector<std::string> placements;
  for (const auto& network : {admob, applovin, fairbid})
    for (std::string& placement : network->Placements(format)) placements.push_back(std::move(placement));
  return placements;
}

// A moved-from bundle has given up `owner_`, so returning one from Install resets nothing.
FakeServices::StandInsBack::~StandInsBack() {
  if (owner_) platform::ResetServices();
}

}  // namespace doubles
