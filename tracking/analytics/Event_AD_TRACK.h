#pragma once
// The record every ad unit fills for its requests, loads, shows and clicks ("ad_track").
//   Event_AD_TRACK::Create(e_ad_platform::_admob, e_ad_format::_inter, e_ad_action::_show)
//       .SetAdUnitName(unitId).SetPlacement(placement).Track();
#include <optional>
#include <string>

#include "tracking/analytics/EventRecord.h"

namespace Vantor::Tracking {

enum class e_ad_platform { NONE = 0, _admob, _applovin };
enum class e_ad_format { NONE = 0, _inter, _reward_ads, _banner, _open_ads };
enum class e_ad_action { NONE = 0, _request, _load, _load_fail, _show, _show_fail, _click };

const char* ToString(e_ad_platform value);
const char* ToString(e_ad_format value);
const char* ToString(e_ad_action value);

struct Event_AD_TRACK {
  e_ad_platform ad_platform = e_ad_platform::NONE;
  e_ad_format ad_format = e_ad_format::NONE;
  e_ad_action action_name = e_ad_action::NONE;
  std::optional<std::string> ad_unit_name, network_error_info, ad_source, mediation_error_info, placement,
      status_internet;

  // A record with no text set but status_internet: "1" when the network is reachable now.
  static Event_AD_TRACK Create(e_ad_platform platform, e_ad_format format, e_ad_action action);
  Event_AD_TRACK& SetAdUnitName(std::string value);
  Event_AD_TRACK& SetNetworkErrorInfo(std::string value);
  Event_AD_TRACK& SetAdSource(std::string value);
  Event_AD_TRACK& SetMediationErrorInfo(std::string value);
  Event_AD_TRACK& SetPlacement(std::string value);
  // Hands a copy to the sender.
  Event_AD_TRACK& Track();

  RecordProperties Properties() const;
};

}  // namespace Vantor::Tracking
