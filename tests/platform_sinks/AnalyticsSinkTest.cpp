/*
 * Drives the local analytics sink from outside: events and user properties go in, and the tests
 * read back analytics.jsonl, the captured log and the dropped count. An accepted event becomes one
 * JSON line that carries the user properties held at that moment, while setting a property writes
 * no line by itself. Input that breaks a naming or length rule leaves a warning and raises the
 * count instead. The fixture gives each test a data folder and settings store of its own, so line
 * counts start from zero.
 */
#include <string>
#include <vector>

#include "SinksFixture.h"
#include "engine/core/Log.h"
#include "platform/LocalServices.h"
#include "platform/local/AnalyticsRules.h"

using nlohmann::ordered_json;
using platform::AnalyticsEvent;
using platform::LocalAnalytics;
using sinks_test::SinksTest;

namespace {

// The user id is set only after the first event, so the exact key list of the first line also
// shows that user_id is left out while unset. memory_size changes between the events: the first
// line must keep 8192 and the second must show 4096.
TEST_F(SinksTest, EachEventIsOneCollectionRequestLineWithItsParametersInOrder) {
  LocalAnalytics analytics;
  analytics.SetUserProperty("memory_size", "8192");
  analytics.LogEvent({"level_start", {{"level", "12"}, {"mode", "normal"}, {"attempt", "2"}}});
  analytics.SetUserId("player-1");
  analytics.SetUserProperty("memory_size", "4096");
  analytics.LogEvent({"button_click", {}});

  const auto lines = ReadLines(folder_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  const auto& first = lines[0];
  // ReadLines parses into ordered_json, which keeps the order of the file; a plain nlohmann::json
  // would sort the keys and hide a changed order.
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "timestamp_micros", "user_properties", "events"}));
  EXPECT_EQ(first["client_id"], "install-7f3a");
  EXPECT_GT(first["timestamp_micros"].get<long long>(), 1'600'000'000'000'000LL) << "microseconds since 1970";
  // Property values stay text even when they look like numbers, unlike event parameters, where
  // "12" is written as 12.
  EXPECT_EQ(first["user_properties"], ordered_json::parse(R"({"memory_size": {"value": "8192"}})"));
  ASSERT_EQ(first["events"].size(), 1u);
  EXPECT_EQ(first["events"][0]["name"], "level_start");
  std::vector<std::string> order;
  for (const auto& [key, value] : first["events"][0]["params"].items()) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"level", "mode", "attempt"}));

  const auto& second = lines[1];
  EXPECT_EQ(second["user_id"], "player-1");
  EXPECT_EQ(second["user_properties"]["memory_size"]["value"], "4096") << "the latest value of a property";
  // An event without parameters still writes an empty params object, not null and not a missing
  // key.
  EXPECT_EQ(second["events"][0], ordered_json::parse(R"({"name": "button_click", "params": {}})"));
  // Equal times pass, because two events can fall on the same clock reading.
  EXPECT_GE(second["timestamp_micros"].get<long long>(), first["timestamp_micros"].get<long long>());
  EXPECT_EQ(analytics.DroppedRecords(), 0);
}

// A text counts as a number when it has an optional minus, digits without a spare leading zero
// and, if there is a point, digits on both sides of it. So "-1.5" becomes -1.5, while "1.", ".5"
// and "1e3" stay text. The 22-digit case stays text because the largest unsigned 64-bit number has
// only 20 digits.
TEST_F(SinksTest, ParameterTextThatIsPlainlyANumberIsWrittenAsOne) {
  const struct {
    std::string text;
    ordered_json written;
  } cases[] = {
      {"12", 12},
      {"0", 0},
      {"-3", -3},
      {"0.0125", 0.0125},
      {"-1.5", -1.5},
      {"007", "007"},        // a leading zero is an id, not a number
      {"+4", "+4"},
      {"1e3", "1e3"},
      {"1.", "1."},
      {".5", ".5"},
      {"-", "-"},
      {"", ""},
      {"12abc", "12abc"},
      {"1234567890123456789012", "1234567890123456789012"},  // beyond a 64-bit whole number
      {"NONE", "NONE"},
  };
  LocalAnalytics analytics;
  // One event per case, logged in table order, so line i belongs to cases[i].
  for (const auto& c : cases) analytics.LogEvent({"value_check", {{"value", c.text}}});
  const auto lines = ReadLines(folder_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(lines[i]["events"][0]["params"]["value"], cases[i].written) << '"' << cases[i].text << '"';
}

// The count is in pieces, not bytes: a two-byte character repeated 100 times gives 200 bytes but
// still 100 characters, which is what the length rules measure.
std::string Repeat(std::string_view piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The names p0, p1 and so on are distinct and valid, so with 26 of them only the number of
// parameters can break a rule.
std::vector<std::pair<std::string, std::string>> ManyParameters(size_t count) {
  std::vector<std::pair<std::string, std::string>> parameters;
  for (size_t i = 0; i < count; ++i) parameters.emplace_back("p" + std::to_string(i), "1");
  return parameters;
}

TEST_F(SinksTest, AnEventThatBreaksARuleIsDroppedLoggedWithItsFieldAndCounted) {
  // Limits are tried from both sides: names of 40 and 41 characters, 25 and 26 parameters, values
  // of 100 and 101 characters. The index in a fault counts from zero, so the second parameter "2x"
  // is parameters[1]. One literal is split after \xA9 because the following "a" is a hex digit and
  // would join the escape.
  const struct {
    AnalyticsEvent event;
    std::string fault;  // empty: the event passes
  } cases[] = {
      {{Repeat("a", 40), {}}, ""},
      {{"level_2_win", {{"item_type", Repeat("x", 100)}}}, ""},
      {{"e", ManyParameters(25)}, ""},
      {{"e", {{"name", Repeat("\xC3\xA9", 100)}}}, ""},  // 100 characters in 200 bytes
      {{Repeat("a", 41), {}}, "event \"" + Repeat("a", 41) + "\": name: longer than 40 characters"},
      {{"", {}}, "event \"\": name: must not be empty"},
      {{"1st_level", {}}, "event \"1st_level\": name: must start with a letter"},
      {{"_level", {}}, "must start with a letter"},
      {{"level-win", {}}, "event \"level-win\": name: only letters, digits and underscores"},
      {{"level win", {}}, "only letters, digits and underscores"},
      {{"niv\xC3\xA9" "au", {}}, "only letters, digits and underscores"},
      {{"firebase_open", {}}, "name: the prefix \"firebase_\" is reserved"},
      {{"google_x", {}}, "the prefix \"google_\" is reserved"},
      {{"ga_session", {}}, "the prefix \"ga_\" is reserved"},
      {{"e", ManyParameters(26)}, "event \"e\": 26 parameters, at most 25"},
      {{"e", {{"ok", "1"}, {"2x", "1"}}}, "event \"e\": parameters[1] \"2x\": must start with a letter"},
      {{"e", {{Repeat("p", 41), "1"}}}, "parameters[0] \"" + Repeat("p", 41) + "\": longer than 40 characters"},
      {{"e", {{"ga_value", "1"}}}, "parameters[0] \"ga_value\": the prefix \"ga_\" is reserved"},
      {{"e", {{"placement", Repeat("x", 101)}}}, "parameters[0] \"placement\": value longer than 100 characters"},
  };
  LocalAnalytics analytics;
  int dropped = 0;
  for (const auto& c : cases) {
    // A new capture for each case keeps the warning of one case from satisfying the checks of the
    // next.
    eng::LogCapture log;
    analytics.LogEvent(c.event);
    // The sink's count runs on over the whole loop, so it is compared with a running total, not
    // with 0 or 1.
    if (!c.fault.empty()) ++dropped;
    EXPECT_EQ(analytics.DroppedRecords(), dropped) << c.event.name;
    EXPECT_TRUE(c.fault.empty() || log.ContainsFragment("analytics record dropped: event \"")) << c.fault;
    EXPECT_TRUE(c.fault.empty() || log.ContainsFragment(c.fault)) << c.fault;
    // This holds in both directions: a broken rule must warn, and a passing event must not.
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning) > 0, !c.fault.empty()) << c.event.name;
  }
  size_t passing = 0;
  for (const auto& c : cases) passing += c.fault.empty();
  EXPECT_EQ(ReadLines(folder_ / "analytics.jsonl").size(), passing) << "only passing events are written";
}

// The property limits are tighter than those of events: 24 characters for the name and 36 for the
// value. "firebase_last_notification" has 26 characters and a reserved prefix, and its expected
// fault shows that the length is reported first.
TEST_F(SinksTest, AUserPropertyThatBreaksARuleIsDroppedAndTheOthersStay) {
  const struct {
    std::string name, value, fault;
  } cases[] = {
      {Repeat("n", 24), Repeat("v", 36), ""},
      {"cpu", Repeat("\xE2\x82\xAC", 36), ""},  // 36 characters of three bytes each
      {Repeat("n", 25), "1", "user property \"" + Repeat("n", 25) + "\": longer than 24 characters"},
      {"processor_type", Repeat("v", 37), "user property \"processor_type\": value longer than 36 characters"},
      {"9lives", "1", "must start with a letter"},
      {"firebase_last_notification", "1", "longer than 24"},
      {"ga_id", "1", "the prefix \"ga_\" is reserved"},
      {"", "1", "must not be empty"},
  };
  LocalAnalytics analytics;
  for (const auto& c : cases) {
    eng::LogCapture log;
    analytics.SetUserProperty(c.name, c.value);
    EXPECT_TRUE(c.fault.empty() || log.ContainsFragment("analytics record dropped: user property \"")) << c.fault;
    EXPECT_TRUE(c.fault.empty() || log.ContainsFragment(c.fault)) << c.fault;
  }
  // Properties reach the file only with an event, so this single event yields the single line that
  // shows which of them were kept.
  analytics.LogEvent({"app_open", {}});
  const auto lines = ReadLines(folder_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  nlohmann::json kept = nlohmann::json::object();  // properties in any order
  for (const auto& c : cases)
    if (c.fault.empty()) kept[c.name] = {{"value", c.value}};
  // Dumping and parsing again as plain json sorts the keys, so the comparison ignores the order in
  // which the sink wrote the properties.
  EXPECT_EQ(nlohmann::json::parse(lines[0]["user_properties"].dump()), kept);
  EXPECT_EQ(analytics.DroppedRecords(), 6);
}

// One bad property costs only itself, but a stored text that is not a JSON object loses all the
// properties kept in it. In both situations a property set afterwards is still sent.
TEST_F(SinksTest, StoredUserPropertiesOfAnEarlierRunAreKeptAndOneThatIsNoTextIsDroppedByName) {
  const struct {
    std::string stored;
    nlohmann::json kept;  // the earlier run's properties that are sent
    std::string warning;  // empty: none
  } cases[] = {
      {R"({"unlock_level": "12", "status_internet": "_1"})", {{"unlock_level", "12"}, {"status_internet", "_1"}}, ""},
      {R"({"unlock_level": "12", "level": 7})", {{"unlock_level", "12"}},
       "platform_analytics_user_properties: property \"level\" is integer, not a text; it is dropped"},
      {R"({"": null, "a": "b"})", {{"a", "b"}}, "property \"\" is null, not a text"},
      {R"(["unlock_level"])", nlohmann::json::object(),
       "platform_analytics_user_properties: expected an object of texts; the kept properties are lost"},
      {R"({"unlock_level": )", nlohmann::json::object(), "expected an object of texts (unlock_level: malformed JSON at line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Overwrites what the previous case left in the store, and must come before the sink is made
    // so that the sink finds it as an earlier run's text.
    eng::Settings::SetString(LocalAnalytics::kUserPropertiesKey, c.stored);
    // Opened before the sink exists, so a warning is caught whether it comes at construction or at
    // a later call.
    eng::LogCapture log;
    LocalAnalytics analytics;  // a later run
    analytics.SetUserProperty("memory_size", "8192");
    analytics.LogEvent({"app_open", {}});
    nlohmann::json sent = nlohmann::json::object();
    for (const auto& [name, value] : c.kept.items()) sent[name] = {{"value", value}};
    sent["memory_size"] = {{"value", "8192"}};
    // The cases share one data folder and the file grows by a line each time, so only the last
    // line belongs to this case.
    const auto lines = ReadLines(folder_ / "analytics.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(nlohmann::json::parse(lines.back()["user_properties"].dump()), sent);
    if (c.warning.empty())
      EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 0u);
    else
      EXPECT_TRUE(log.ContainsFragment(c.warning));
  }
}

// The bytes FF and FE never occur in valid UTF-8, and the JSON parser in ReadLines would reject
// them if written raw. Only the readable start is checked, which leaves open what stands in for
// the bad bytes.
TEST_F(SinksTest, TextThatIsNotUtf8StillGivesAReadableLine) {
  LocalAnalytics analytics;
  analytics.LogEvent({"device_info", {{"cpu", "Intel\xFF\xFE"}}});
  const auto lines = ReadLines(folder_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0]["events"][0]["params"]["cpu"].get<std::string>().starts_with("Intel"));
}

}  // namespace
