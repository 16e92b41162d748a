#include <string>

#include "engine/core/Log.h"
#include "platform/LocalServices.h"

namespace platform {

void LocalAnalytics::LogEvent(const AnalyticsEvent& event) {
  std::string line = "track_event: " + event.name;
  for (auto& [key, value] : event.parameters) line += " " + key + "=" + value;
  eng::Log::Info(line, "Tracking");
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  eng::Log::Info("set_user_properties :" + name + " " + value, "Tracking");
}

void LocalAnalytics::SetUserId(const std::string& id) { eng::Log::Info("set_user_id :" + id, "Tracking"); }

void LocalAttribution::Start(const AttributionConfig& config) {
  eng::Log::Info(std::string("Attribution started locally (") + (config.production ? "production" : "sandbox") + ")",
                 "Adjust");
}

void LocalAttribution::TrackEvent(const std::string& eventToken) {
  eng::Log::Info("Adjust event: " + eventToken, "Adjust");
}

void LocalAttribution::TrackAdRevenue(const AttributionRevenue& revenue) {
  eng::Log::Info("Adjust ad revenue: " + revenue.source + " " + std::to_string(revenue.value) + " " +
                     revenue.currency + " " + revenue.placement,
                 "Adjust");
}

void LocalOnlineServices::Initialize(const std::string& environment, std::function<void(const std::string&)> onDone) {
  eng::Log::Info("Online services initialised locally (" + environment + ")", "OnlineServices");
  if (onDone) onDone({});
}

}  // namespace platform
