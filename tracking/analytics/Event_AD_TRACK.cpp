/*
 * Builds the ad_track record and hands it to the analytics sender. Create sets the three
 * enumerated fields and samples the network state, the setters add optional texts, and Track
 * passes the result on. The setters and Track return the same record, so the calls can be chained.
 */
#include "tracking/analytics/Event_AD_TRACK.h"

#include <utility>

#include "platform/Services.h"
#include "tracking/analytics/FirebaseTracking.h"

namespace Vantor::Tracking {
namespace {

bool NetworkReachable() {
  // With no network service the answer is false, the same as being offline.
  auto network = platform::Services::Current().network;
  return network && network->CurrentReachability() != platform::Reachability::NotReachable;
}

}  // namespace

const char* ToString(e_ad_platform value) {
  static const char* const names[] = {"_admob", "_applovin"};
  return EnumName(value, names);
}
const char* ToString(e_ad_format value) {
  static const char* const names[] = {"_inter", "_reward_ads", "_banner", "_open_ads"};
  return EnumName(value, names);
}
const char* ToString(e_ad_action value) {
  static const char* const names[] = {"_request", "_load", "_load_fail", "_show", "_show_fail", "_click"};
  return EnumName(value, names);
}

Event_AD_TRACK Event_AD_TRACK::Create(e_ad_platform platform, e_ad_format format, e_ad_action action) {
  Event_AD_TRACK record;
  record.ad_platform = platform;
  record.ad_format = format;
  record.action_name = action;
  // Makes a text of one character. The state is sampled at creation, so an event that waits in the
  // queue still reports the network as it was then.
  record.status_internet.emplace(1, NetworkReachable() ? '1' : '0');
  return record;
}

// The returned reference is to this record. In a chain begun on the temporary from Create it is
// valid only until the end of the statement, so keep a copy if the record is needed later.
Event_AD_TRACK& Event_AD_TRACK::SetAdUnitName(std::string value) {
  ad_unit_name = std::move(value);
  return *this;
}
Event_AD_TRACK& Event_AD_TRACK::SetNetworkErrorInfo(std::string value) {
  network_error_info = std::move(value);
  return *this;
}
Event_AD_TRACK& Event_AD_TRACK::SetAdSource(std::string value) {
  ad_source = std::move(value);
  return *this;
}
Event_AD_TRACK& Event_AD_TRACK::SetMediationErrorInfo(std::string value) {
  mediation_error_info = std::move(value);
  return *this;
}
Event_AD_TRACK& Event_AD_TRACK::SetPlacement(std::string value) {
  placement = std::move(value);
  return *this;
}

Event_AD_TRACK& Event_AD_TRACK::Track() {
  // The record is left unchanged, so calling Track again logs a second event.
  FirebaseTracking::LogEvent(*this);
  return *this;
}

RecordProperties Event_AD_TRACK::Properties() const {
  // Unset texts and enumerations at NONE are listed here as well; ToEvent removes them.
  return {{"eventName", "ad_track"},
          {"ad_platform", ToString(ad_platform)},
          {"ad_format", ToString(ad_format)},
          {"action_name", ToString(action_name)},
          {"ad_unit_name", ad_unit_name},
          {"network_error_info", network_error_info},
          {"ad_source", ad_source},
          {"mediation_error_info", mediation_error_info},
          {"placement", placement},
          {"status_internet", status_internet}};
}

}  // namespace Vantor::Tracking
