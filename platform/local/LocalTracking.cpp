/*
 * Turns analytics and attribution calls into JSON lines for local sinks, logging each call first.
 * An accepted event becomes a request carrying the user id and properties known at that moment,
 * and goes to the sink and, if one is configured, to the collector. Attribution records wait in
 * memory until Start supplies the config, then are written in the order they were tracked.
 */
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "platform/LocalServices.h"
#include "platform/local/AnalyticsRules.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Reads the wall clock and cuts it down to whole units: microseconds for analytics requests,
// seconds for attribution records.
template <class Unit>
long long NowSinceEpoch() {
  return std::chrono::duration_cast<Unit>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Empty text is not digits, which is why "5." and ".5" stay text in ParameterValue.
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Parameters travel as text; the collection request carries a number as a number (a revenue
// "value" must be one), so text that is plainly a number is written as one. Text with a leading
// zero ("007") or a leading plus stays text, so nothing the game wrote is changed.
Json ParameterValue(const std::string& text) {
  // The sign is set aside only for the checks; the conversions below read the full text. "-12.5"
  // is checked as "12" and "5" and becomes the number -12.5, while "1e5" stays text because of its
  // letter.
  std::string_view digits = text;
  if (digits.starts_with('-')) digits.remove_prefix(1);
  const size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  // A lone zero is let through so that "0" and "0.5" become numbers.
  const bool plainWhole = IsDigits(whole) && (whole == "0" || whole.front() != '0');
  if (!plainWhole) return text;
  if (point == std::string_view::npos) {
    // Eighteen digits always fit a long long, whose largest value has nineteen. Longer text is
    // kept as it is, since strtoll would clamp a value out of range.
    if (whole.size() <= 18) return std::strtoll(text.c_str(), nullptr, 10);
    return text;
  }
  if (!IsDigits(digits.substr(point + 1))) return text;
  const double number = std::strtod(text.c_str(), nullptr);
  // A very long number can overflow to infinity, which JSON cannot express, so it stays text.
  return std::isfinite(number) ? Json(number) : Json(text);
}

}  // namespace

LocalAnalytics::LocalAnalytics(LocalSinkOptions options, LocalCollectorOptions collector)
    : sink_(kFileName, options.maxFileBytes) {
  if (collector.Enabled()) collector_ = std::make_unique<AnalyticsCollector>(std::move(collector));
}

// Loads the stored properties on first use. The flag is set before reading, so a faulty store is
// warned about once and not again for each event.
const std::map<std::string, std::string>& LocalAnalytics::UserProperties() const {
  if (userPropertiesRead_) return userProperties_;
  userPropertiesRead_ = true;
  const std::string stored = eng::Settings::GetString(kUserPropertiesKey);
  if (stored.empty()) return userProperties_;
  const eng::JsonDocument kept = eng::ParseJson(stored);
  // Covers both text that does not parse and JSON of another kind; only the first has a parser
  // error to add to the warning. The map then starts empty.
  if (!kept || !kept.value->is_object()) {
    eng::Log::Warning(std::string(kUserPropertiesKey) + ": expected an object of texts" +
                          (kept ? std::string() : " (" + kept.error + ")") + "; the kept properties are lost",
                      "Tracking");
    return userProperties_;
  }
  // A property that is not a text is dropped on its own, by name; the others are kept.
  for (const auto& [name, value] : kept.value->items()) {
    if (value.is_string())
      userProperties_.emplace(name, value.get<std::string>());
    else
      eng::Log::Warning(std::string(kUserPropertiesKey) + ": property " + nlohmann::json(name).dump() + " is " +
                            eng::JsonTypeName(value) + ", not a text; it is dropped",
                        "Tracking");
  }
  return userProperties_;
}

std::map<std::string, std::string>& LocalAnalytics::UserProperties() {
  // The const overload does the loading. Without as_const this call would choose this same
  // overload and recurse without end.
  std::as_const(*this).UserProperties();
  return userProperties_;
}

// Logs each fault but counts the record once: an event with three faults gives three warnings and
// raises dropped_ by one.
bool LocalAnalytics::Passes(const std::vector<std::string>& faults) {
  for (const auto& fault : faults) eng::Log::Warning("analytics record dropped: " + fault, "Tracking");
  if (!faults.empty()) ++dropped_;
  return faults.empty();
}

// Builds one request holding one event. A parameter level=4 ends up as "params":{"level":4} inside
// the single entry of "events".
std::string LocalAnalytics::RequestLine(const AnalyticsEvent& event) const {
  Json params = Json::object();
  for (const auto& [key, value] : event.parameters) params[key] = ParameterValue(value);
  Json properties = Json::object();
  // Each property is wrapped in an object with a "value" field and stays text, unlike the event
  // parameters, which may become numbers.
  for (const auto& [name, value] : UserProperties()) properties[name] = Json{{"value", value}};
  Json request = Json::object();
  request["client_id"] = Services::Current().device->InstallId();
  if (!userId_.empty()) request["user_id"] = userId_;
  request["timestamp_micros"] = NowSinceEpoch<std::chrono::microseconds>();
  request["user_properties"] = std::move(properties);
  request["events"] = Json::array({Json{{"name", event.name}, {"params", std::move(params)}}});
  // Text the game did not write as UTF-8 is replaced, never a reason to lose the line.
  return request.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void LocalAnalytics::LogEvent(const AnalyticsEvent& event) {
  std::string line = "track_event: " + event.name;
  for (auto& [key, value] : event.parameters) line += " " + key + "=" + value;
  eng::Log::Info(line, "Tracking");
  if (!Passes(CheckAnalyticsEvent(event))) return;
  // Built once so that the sink and the collector get the same line with the same timestamp.
  const std::string request = RequestLine(event);
  sink_.Append(request);
  if (collector_) collector_->Enqueue(request);
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  eng::Log::Info("set_user_properties :" + name + " " + value, "Tracking");
  if (!Passes(CheckUserProperty(name, value))) return;
  // The non-const accessor loads the stored properties before the change. Since the whole map is
  // saved next, skipping that load would overwrite the ones kept from earlier runs.
  UserProperties()[name] = value;
  eng::Settings::SetString(kUserPropertiesKey,
                           nlohmann::json(UserProperties()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::SetUserId(const std::string& id) {
  eng::Log::Info("set_user_id :" + id, "Tracking");
  // Held in memory only; an empty id leaves "user_id" out of later requests.
  userId_ = id;
}

void LocalAttribution::Start(const AttributionConfig& config) {
  eng::Log::Info(std::string("Attribution started locally (") + (config.production ? "production" : "sandbox") + ")",
                 "Adjust");
  // Both members are set before the waiting records are written, because Write takes the app token
  // and environment from config_. The list is moved out and cleared, so a second Start does not
  // write those records again.
  config_ = config;
  started_ = true;
  std::vector<Record> waited = std::move(waiting_);
  waiting_.clear();
  for (const Record& record : waited) Write(record);
}

void LocalAttribution::TrackEvent(const std::string& eventToken) {
  eng::Log::Info("Adjust event: " + eventToken, "Adjust");
  // The time is taken here and not in Write, so a record that waits for Start keeps the moment it
  // was tracked.
  Keep({NowSinceEpoch<std::chrono::seconds>(), eventToken, std::nullopt});
}

void LocalAttribution::TrackAdRevenue(const AttributionRevenue& revenue) {
  eng::Log::Info("Adjust ad revenue: " + revenue.source + " " + std::to_string(revenue.value) + " " +
                     revenue.currency + " " + revenue.placement,
                 "Adjust");
  // The finite check is needed besides the comparison, because NaN is not less than zero. An
  // amount of exactly 0 is accepted.
  if (!std::isfinite(revenue.value) || revenue.value < 0) {
    eng::Log::Warning("attribution record dropped: revenue: expected a finite amount of at least 0, got " +
                          std::to_string(revenue.value),
                      "Adjust");
    ++dropped_;
    return;
  }
  Keep({NowSinceEpoch<std::chrono::seconds>(), {}, revenue});
}

// Writes at once after Start; before it, holds at most kWaitingLimit records and gives up the
// oldest to make room for the newest. The warning appears when dropped_ reaches 1, 100, 200 and so
// on, to keep a long wait from flooding the log.
void LocalAttribution::Keep(Record record) {
  if (started_) return Write(record);
  if (waiting_.size() >= kWaitingLimit) {
    waiting_.erase(waiting_.begin());
    if (++dropped_ == 1 || dropped_ % 100 == 0)
      eng::Log::Warning("attribution record dropped: more than " + std::to_string(kWaitingLimit) +
                            " records waiting for the start",
                        "Adjust");
  }
  waiting_.push_back(std::move(record));
}

namespace {

// Fields shared by events and ad revenue; Write adds those of the one kind.
Json AttributionRecord(const AttributionConfig& config, long long createdAtUnix) {
  Json record = Json::object();
  record["s2s"] = 1;
  record["app_token"] = config.appToken;
  record["environment"] = config.production ? "production" : "sandbox";
  record["created_at_unix"] = createdAtUnix;
  return record;
}

std::string Dump(const Json& record) { return record.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

void LocalAttribution::Write(const Record& tracked) {
  Json record = AttributionRecord(config_, tracked.createdAtUnix);
  // The presence of a revenue decides the kind of record; eventToken is left empty by
  // TrackAdRevenue and not written for it.
  if (const std::optional<AttributionRevenue>& revenue = tracked.revenue) {
    record["source"] = revenue->source;
    record["revenue"] = revenue->value;
    record["currency"] = revenue->currency;
    record["ad_revenue_network"] = revenue->network;
    record["ad_revenue_unit"] = revenue->adUnit;
    record["ad_revenue_placement"] = revenue->placement;
  } else {
    record["event_token"] = tracked.eventToken;
  }
  record["callback_params"] = Json::object();
  sink_.Append(Dump(record));
}

void LocalOnlineServices::Initialize(const std::string& environment, std::function<void(const std::string&)> onDone) {
  eng::Log::Info("Online services initialised locally (" + environment + ")", "OnlineServices");
  // The callback runs before Initialize returns, so the caller must be ready for it by then.
  if (onDone) onDone({});
}

}  // namespace platform
