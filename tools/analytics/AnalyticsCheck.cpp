/*
 * Checks recorded analytics requests, one JSON object per line, and lists what is wrong with each.
 * CheckStream numbers the lines and hands them to CheckLine, which parses a line and then checks
 * its field names, client and time, user properties and events. A fault is recorded and the checks
 * go on where they can, so one line may yield several. On the way, level events are gathered in
 * the order they occur. MissingNormalLevels and MissingSpecialLevels later search that list for
 * levels without a start followed by a finish, so its order must be kept.
 */
#include "tools/analytics/AnalyticsCheck.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/JsonRead.h"
#include "platform/local/AnalyticsRules.h"

namespace nAnalyticsCheck {
namespace {

using nlohmann::json;

// Being listed only means a field is accepted. Which ones are required is settled by the checks
// below; `user_id`, for example, may be absent.
constexpr std::array<std::string_view, 5> kRequestFields = {"client_id", "user_id", "timestamp_micros",
                                                            "user_properties", "events"};
constexpr std::array<std::string_view, 2> kEventFields = {"name", "params"};

// Collects the faults of one line, each under the field it is about.
class LineChecker {
 public:
  // Keeps a reference to the caller's list, which must outlive the checker, and stamps each fault
  // with the same line number.
  LineChecker(size_t line, std::vector<Fault>& faults) : line_(line), faults_(faults) {}

  void Add(std::string field, std::string why) { faults_.push_back({line_, std::move(field), std::move(why)}); }

  // The rules answer "<what>: <why>" texts; `field` says where in the line they stand.
  void AddRuleFaults(const std::string& field, const std::vector<std::string>& ruleFaults) {
    for (const std::string& fault : ruleFaults) Add(field, fault);
  }

  template <size_t N>
  void RejectUnknownFields(const json& object, const std::string& path, const std::array<std::string_view, N>& known) {
    // Looks at one level only; nested objects need a call of their own, as CheckEvent makes for
    // each event.
    for (const auto& [key, value] : object.items())
      if (std::find(known.begin(), known.end(), key) == known.end())
        Add(eng::JsonFieldPath(path, key), "not a field of a collection request");
  }

 private:
  size_t line_;
  std::vector<Fault>& faults_;
};

// A parameter's value as the service reads it: text, or a number written as text.
std::optional<std::string> ParameterText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  // The number's JSON text: 5 gives "5" and 2.5 gives "2.5". Booleans, null, arrays and objects
  // give no text and are reported by the caller.
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

// Errors noted through the reader gather in `root` and are turned into faults at the end, so the
// loop over them must stay last.
void CheckClientAndTime(const json& request, LineChecker& check) {
  const eng::JsonReader root(request);
  const std::optional<std::string> client = root.Field("client_id").String();
  if (client && client->empty()) check.Add("client_id", "must not be empty");
  if (const eng::JsonReader user = root.Field("user_id"); user.Present()) {
    const std::optional<std::string> id = user.String();
    if (id && id->empty()) check.Add("user_id", "must not be empty when present");
  }
  const eng::JsonReader time = root.Field("timestamp_micros");
  // The type is tested before the value is read. 1.5 fails here, and so does 1e15, since the
  // parser stores a number with an exponent as floating point.
  if (time.Present() && !time.Value()->is_number_integer()) {
    time.FailExpected("a whole number of microseconds");
  } else if (time.Present() && time.Value()->get<long long>() <= 0) {
    check.Add("timestamp_micros", "must be after the epoch");
  } else {
    time.Number();  // records "missing"
  }
  for (const std::string& error : root.Errors()) {
    // Splits at the first ": " only, so "a: b: c" becomes field "a" with the reason "b: c".
    // Without a separator the whole text is taken as the field and the reason stays empty.
    const size_t colon = error.find(": ");
    check.Add(error.substr(0, colon), colon == std::string::npos ? "" : error.substr(colon + 2));
  }
}

void CheckUserProperties(const json& request, LineChecker& check) {
  const auto it = request.find("user_properties");
  if (it == request.end()) return check.Add("user_properties", "missing");
  if (!it->is_object()) return check.Add("user_properties", "expected an object, got " + eng::JsonTypeName(*it));
  for (const auto& [name, property] : it->items()) {
    const std::string field = eng::JsonFieldPath("user_properties", name);
    // For anything but an object `value` is the end iterator, and the tests below run in an order
    // that never dereferences it.
    const auto value = property.is_object() ? property.find("value") : property.end();
    if (!property.is_object() || value == property.end() || !value->is_string()) {
      check.Add(field, "expected {\"value\": text}");
      // One malformed property doesn't hide faults in those after it.
      continue;
    }
    check.AddRuleFaults(field, platform::CheckUserProperty(name, value->get<std::string>()));
  }
}

// Keeps only the two kinds of event that the level searches look for, and appends them in the
// order they are read.
void NoteLevelEvent(const platform::AnalyticsEvent& event, std::vector<LevelEvent>& levelEvents) {
  if (event.name != "level_status" && event.name != "level_special") return;
  levelEvents.push_back({event.name, event.Parameter("level"), event.Parameter("action_name")});
}

void CheckEvent(const json& item, const std::string& field, LineChecker& check,
                std::vector<LevelEvent>& levelEvents) {
  if (!item.is_object()) return check.Add(field, "expected an object, got " + eng::JsonTypeName(item));
  check.RejectUnknownFields(item, field, kEventFields);
  // Rebuilt in the platform's own form, with numbers turned into text, so the platform's rules can
  // judge it.
  platform::AnalyticsEvent event;
  const auto name = item.find("name");
  if (name == item.end() || !name->is_string()) return check.Add(eng::JsonFieldPath(field, "name"), "expected text");
  event.name = name->get<std::string>();
  const auto params = item.find("params");
  if (params == item.end() || !params->is_object())
    return check.Add(eng::JsonFieldPath(field, "params"), "expected an object");
  for (const auto& [key, value] : params->items()) {
    if (const std::optional<std::string> text = ParameterText(value)) {
      event.parameters.emplace_back(key, *text);
    } else {
      // The unusable parameter is reported and left out, so the rules below see the event without
      // it.
      check.Add(eng::JsonFieldPath(eng::JsonFieldPath(field, "params"), key),
                "expected text or a number, got " + eng::JsonTypeName(value));
    }
  }
  check.AddRuleFaults(field, platform::CheckAnalyticsEvent(event));
  // Reached even when the rules found faults, so a faulty level event still counts as played. An
  // event without a usable name or params has returned earlier and is not noted.
  NoteLevelEvent(event, levelEvents);
}

void CheckEvents(const json& request, LineChecker& check, size_t& events, std::vector<LevelEvent>& levelEvents) {
  const auto it = request.find("events");
  if (it == request.end()) return check.Add("events", "missing");
  if (!it->is_array()) return check.Add("events", "expected an array, got " + eng::JsonTypeName(*it));
  if (it->empty()) return check.Add("events", "a request carries at least one event");
  for (size_t i = 0; i < it->size(); ++i) CheckEvent((*it)[i], eng::JsonItemPath("events", i), check, levelEvents);
  // Counts faulty events too, but nothing from a request whose list is missing, empty or not an
  // array.
  events += it->size();
}

}  // namespace

// `events` and `levelEvents` are added to and never reset here, which lets CheckStream total them
// over a whole stream.
std::vector<Fault> CheckLine(std::string_view text, size_t line, size_t& events, std::vector<LevelEvent>& levelEvents) {
  std::vector<Fault> faults;
  LineChecker check(line, faults);
  if (text.empty()) {
    check.Add("line", "empty");
    return faults;
  }
  const eng::JsonDocument document = eng::ParseJson(text);
  if (!document) {
    check.Add("json", document.error);
    return faults;
  }
  // Refers into `document`, which therefore has to live until the checks are done.
  const json& request = *document.value;
  if (!request.is_object()) {
    check.Add("line", "expected a collection request object, got " + eng::JsonTypeName(request));
    return faults;
  }
  check.RejectUnknownFields(request, "", kRequestFields);
  CheckClientAndTime(request, check);
  CheckUserProperties(request, check);
  CheckEvents(request, check, events, levelEvents);
  return faults;
}

FileReport CheckStream(std::istream& in) {
  FileReport report;
  std::string text;
  while (std::getline(in, text)) {
    // Raised before the check, so the first line is number 1.
    ++report.lines;
    for (Fault& fault : CheckLine(text, report.lines, report.events, report.levelEvents))
      report.faults.push_back(std::move(fault));
  }
  return report;
}

namespace {

// These two names must match the ones NoteLevelEvent lets through, or the searches below would
// find nothing.
constexpr std::string_view kNormalLevel = "level_status";
constexpr std::string_view kSpecialLevel = "level_special";

// Empty when `level` of `eventName` has a "_start" and a "_finish" after it; else what is missing.
std::string MissingPlay(const std::vector<LevelEvent>& events, std::string_view eventName, const std::string& level) {
  const auto of = [&](std::string_view action) {
    // `action` is copied because the returned lambda outlives the call that received it; the rest
    // belongs to the enclosing function and can be referenced.
    return [&, action](const LevelEvent& e) { return e.name == eventName && e.level == level && e.action == action; };
  };
  const auto start = std::find_if(events.begin(), events.end(), of("_start"));
  const std::string what = std::string(eventName) + " level " + level;
  if (start == events.end()) return what + ": no \"_start\"";
  // Searches from the first start onwards, so a finish that comes only before it doesn't count. A
  // level started twice needs just one finish after the first start.
  if (std::find_if(start, events.end(), of("_finish")) == events.end())
    return what + ": no \"_finish\" after its \"_start\"";
  return {};
}

}  // namespace

// Expects every level from 1 to `count`, compared as text: a count of 3 looks for "1", "2" and
// "3". A count of 0 gives an empty list.
std::vector<std::string> MissingNormalLevels(const std::vector<LevelEvent>& events, int count) {
  std::vector<std::string> missing;
  for (int level = 1; level <= count; ++level)
    if (std::string text = MissingPlay(events, kNormalLevel, std::to_string(level)); !text.empty())
      missing.push_back(std::move(text));
  return missing;
}

std::vector<std::string> MissingSpecialLevels(const std::vector<LevelEvent>& events, int count) {
  // The first `count` distinct levels in order of their start. With a count of 2 and starts 5, 5,
  // 9, 12 it holds 5 and 9, and 12 is not examined.
  std::vector<std::string> started;
  for (const LevelEvent& e : events)
    if (e.name == kSpecialLevel && e.action == "_start" &&
        std::find(started.begin(), started.end(), e.level) == started.end() && int(started.size()) < count)
      started.push_back(e.level);
  std::vector<std::string> missing;
  // Every level here has a start, so only a missing finish can be reported.
  for (const std::string& level : started)
    if (std::string text = MissingPlay(events, kSpecialLevel, level); !text.empty()) missing.push_back(std::move(text));
  // A shortfall adds a single line with the totals, such as "2 of 3 special levels started", since
  // the levels that never began have no known number.
  if (int(started.size()) < count)
    missing.push_back(std::string(kSpecialLevel) + ": " + std::to_string(started.size()) + " of " +
                      std::to_string(count) + " special levels started");
  return missing;
}

}  // namespace nAnalyticsCheck
