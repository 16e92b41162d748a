#include "TrackingFilesFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Time.h"
#include "gameplay/BallAnimateManager.h"
#include "playerdata/PersistentData.h"
#include "tools/analytics/AnalyticsCheck.h"
#include "tracking/analytics/FirebaseTracking.h"
#include "ui/panels/PanelUI.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"
#include "tests/support/EndScreenRewards.h"

namespace tracking_files {
namespace {

using Vantor::Tracking::FirebaseTracking;

// The attribution settings asset's (assets/AdjustConfig.json).
constexpr const char* kAppToken = "abc123def456";
constexpr const char* kEnvironment = "sandbox";

// A file that cannot be opened gives no lines and no fault. Blank lines are kept, so index i is
// always line i + 1 of the file.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <class Json>
std::string ValueText(const Json& value) {
  // A string comes back without its JSON quotes; dump() would keep them. Anything else is its JSON
  // text, so 5 becomes "5" and true becomes "true".
  if (value.is_string()) return value.template get<std::string>();
  return value.dump();
}

std::string Located(size_t line, const std::string& what) { return std::to_string(line) + ": " + what; }

// The events of one request line. The checker has read the line with the game's reader; the
// order of the parameters is the one thing that reader does not keep, so it is read again here
// with the order kept.
void AddEvents(const std::string& text, size_t line, std::vector<SentEvent>& events, std::vector<std::string>& faults) {
  // With exceptions off, a text that does not parse gives a discarded value, which the next test
  // turns into a fault.
  const nlohmann::ordered_json request = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded() || !request.is_object() || !request.contains("events")) {
    faults.push_back(Located(line, "not a collection request"));
    return;
  }
  // What the request says once for all its events is gathered here and copied into each of them
  // below.
  SentEvent common;
  common.line = line;
  common.clientId = request.value("client_id", "");
  common.userId = request.value("user_id", "");
  if (const auto properties = request.find("user_properties"); properties != request.end() && properties->is_object())
    for (const auto& [name, property] : properties->items())
      if (property.is_object() && property.contains("value")) common.userProperties[name] = ValueText(property["value"]);
  for (const auto& item : request["events"]) {
    if (!item.is_object() || !item.contains("name") || !item.contains("params")) continue;  // the checker said so
    SentEvent event = common;
    event.name = ValueText(item["name"]);
    // `params` is a vector of pairs, not a map, so the order read from the line survives into
    // Text().
    for (const auto& [key, value] : item["params"].items()) event.params.emplace_back(key, ValueText(value));
    events.push_back(std::move(event));
  }
}

// A missing key becomes a visible "(absent)" in the compared text, so a test fails with a readable
// difference instead of an exception.
std::string Field(const nlohmann::json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() ? "(absent)" : ValueText(*it);
}

}  // namespace

std::string SentEvent::Text() const {
  std::string text = name;
  for (const auto& [key, value] : params) text += " " + key + "=" + value;
  return text;
}

std::vector<SentEvent> ReadAnalytics(const std::filesystem::path& file, std::vector<std::string>& faults) {
  std::vector<SentEvent> events;
  const std::vector<std::string> lines = Lines(file);
  for (size_t i = 0; i < lines.size(); ++i) {
    // CheckLine needs somewhere to put its count and its level events; both start afresh for each
    // line and are not used further here.
    size_t counted = 0;
    std::vector<nAnalyticsCheck::LevelEvent> levels;
    for (const nAnalyticsCheck::Fault& fault : nAnalyticsCheck::CheckLine(lines[i], i + 1, counted, levels))
      faults.push_back(Located(fault.line, fault.field + ": " + fault.why));
    // Runs even when the checker found faults, so a line that breaks a rule can still yield its
    // events.
    AddEvents(lines[i], i + 1, events, faults);
  }
  return events;
}

std::vector<std::string> ReadAttribution(const std::filesystem::path& file, std::vector<std::string>& faults) {
  std::vector<std::string> records;
  const std::vector<std::string> lines = Lines(file);
  for (size_t i = 0; i < lines.size(); ++i) {
    const eng::JsonDocument document = eng::ParseJson(lines[i]);
    if (!document || !document.value->is_object()) {
      faults.push_back(Located(i + 1, document ? "not an object" : document.error));
      // A line that does not read adds no record, so positions in the result count readable
      // records, not file lines.
      continue;
    }
    const nlohmann::json& record = *document.value;
    // A mismatch is only reported; the record is still added below.
    if (Field(record, "app_token") != kAppToken || Field(record, "environment") != kEnvironment)
      faults.push_back(Located(i + 1, "app_token / environment: " + Field(record, "app_token") + " / " +
                                          Field(record, "environment") + ", not the settings asset's"));
    // The presence of this key alone decides the kind: {"event_token":"x"} reads as "event x", and
    // every other object as revenue, with "(absent)" for the fields it lacks.
    if (record.contains("event_token")) {
      records.push_back("event " + Field(record, "event_token"));
    } else {
      records.push_back("revenue source=" + Field(record, "source") + " revenue=" + Field(record, "revenue") +
                        " currency=" + Field(record, "currency") + " network=" + Field(record, "ad_revenue_network") +
                        " unit=" + Field(record, "ad_revenue_unit") +
                        " placement=" + Field(record, "ad_revenue_placement"));
    }
  }
  return records;
}

platform::Services WithAdNetworks(platform::Services bundle, std::initializer_list<platform::AdFormat> filling) {
  platform::LocalServiceOptions options;
  // The entry without a format gets rate 0, then each listed format gets an entry of its own with
  // rate 1. With an empty list only the zero remains.
  options.ads.Entry(std::nullopt, std::nullopt).fillRate = 0;
  for (platform::AdFormat format : filling) options.ads.Entry(std::nullopt, format).fillRate = 1;
  options.ads.rewardedCountdownSeconds = 0.5f;
  options.ads.interstitialCountdownSeconds = 0.5f;
  // A full set of local services is made, but only its three ad networks are taken; whatever else
  // the caller put in `bundle` stays.
  const platform::Services standIns = platform::MakeLocalServices(options);
  bundle.admob = standIns.admob;
  bundle.applovin = standIns.applovin;
  bundle.fairbid = standIns.fairbid;
  return bundle;
}

void TrackingFilesTest::SetUp() {
  GameTest::SetUp();
  // The services go in before a test calls StartGame, and no ad format is filled by default.
  platform::Services::Install(WithAdNetworks());
}

void TrackingFilesTest::TearDown() {
  // Whatever a test did, nothing it sent may break the service's rules.
  if (game_) {
    // Drain also waits for initialization, so in a test that never started tracking it would run
    // to its limit and fail.
    if (FirebaseTracking::IsInitialized()) Drain();
    std::vector<std::string> faults;
    // Only the faults matter here; the returned events are dropped.
    ReadAnalytics(AnalyticsFile(), faults);
    ReadAttribution(AttributionFile(), faults);
    EXPECT_EQ(faults, std::vector<std::string>{});
  }
  // The base comes last because the checks above still use its game_ and dataDir_.
  GameTest::TearDown();
}

void TrackingFilesTest::Drain() {
  // A failed ASSERT leaves only this function, so Sent still goes on to read the file as it then
  // is.
  ASSERT_TRUE(game_->RunUntil(
      [] { return FirebaseTracking::IsInitialized() && FirebaseTracking::QueuedItems() == 0; }, 3000))
      << "the sender still waits with " << FirebaseTracking::QueuedItems() << " items";
}

std::vector<SentEvent> TrackingFilesTest::Sent() {
  Drain();
  std::vector<std::string> faults;
  std::vector<SentEvent> events = ReadAnalytics(AnalyticsFile(), faults);
  EXPECT_EQ(faults, std::vector<std::string>{});
  return events;
}

// `from` counts all sent events, not just the matching ones: with a, b, a sent, asking for a from
// 1 gives only the third event. A `from` past the end gives nothing.
std::vector<std::string> TrackingFilesTest::SentTexts(std::initializer_list<std::string_view> names, size_t from) {
  std::vector<std::string> texts;
  const std::vector<SentEvent> events = Sent();
  for (size_t i = from; i < events.size(); ++i)
    for (std::string_view name : names)
      if (events[i].name == name) texts.push_back(events[i].Text());
  return texts;
}

size_t TrackingFilesTest::LastSent(std::string_view name) {
  const std::vector<SentEvent> events = Sent();
  // The test comes before the decrement, so three events are visited as 2, 1, 0 and the unsigned
  // index ends the loop at zero.
  for (size_t i = events.size(); i-- > 0;)
    if (events[i].name == name) return i;
  return events.size();
}

std::vector<std::string> TrackingFilesTest::Attribution(size_t from) {
  std::vector<std::string> faults;
  std::vector<std::string> records = ReadAttribution(AttributionFile(), faults);
  EXPECT_EQ(faults, std::vector<std::string>{});
  // The clamp keeps erase inside the vector: from 5 with three records removes all three and
  // returns an empty list.
  records.erase(records.begin(), records.begin() + std::ptrdiff_t(std::min(from, records.size())));
  return records;
}

void TrackingFilesTest::StartReturningPlayerInLevel(int levelIndex) {
  nController::PersistentData::Init();
  // The level is stored before StartGame, so the game starts with it already set.
  nController::PersistentData::PlayingLevel().Value(levelIndex);
  StartGame();
  // The menu's instance may not exist in the first steps, so it is tested before IsShow is read.
  ASSERT_TRUE(game_->RunUntil([] { return nUI::UiMenu::gInstance && nUI::UiMenu::gInstance->IsShow; }, 600));
  Tap(nUI::UiMenu::gInstance->btnPlay);
  ASSERT_TRUE(WaitUntilPlaying());
}

void TrackingFilesTest::TapFirstStep() {
  const auto steps = gameplay().CurrentLevelData.steps;
  ASSERT_FALSE(steps.empty());
  // A step holds two tube indices and one move is two taps: {2, 5} taps tube 2, lets 12 steps
  // pass, then taps tube 5.
  TapTube(size_t(steps[0][0]));
  game_->Step(12);
  TapTube(size_t(steps[0][1]));
  ASSERT_TRUE(game_->RunUntil([] { return !nGameplay::BallAnimateManager::Animating(); }, 240));
}

void TrackingFilesTest::PlayToWin() {
  for (const auto& step : gameplay().CurrentLevelData.steps) {
    TapTube(size_t(step[0]));
    game_->Step(12);
    TapTube(size_t(step[1]));
    // The balls must come to rest before the next pair of taps, so each recorded step starts from
    // a settled board.
    ASSERT_TRUE(game_->RunUntil([] { return !nGameplay::BallAnimateManager::Animating(); }, 240));
  }
  ASSERT_TRUE(game_->RunUntil([this] { return gameplay().IsWin; }, 240));
}

void TrackingFilesTest::Tap(const eng::Object* button) {
  ASSERT_TRUE(game_->TapButton(button));
  game_->StepSeconds(0.6f);  // the show and hide transitions
}

void TrackingFilesTest::TapNextOnEndScreen() {
  // The button is tapped only once the end screen offers Next; the pause after it is as long as
  // the one in Tap.
  ASSERT_TRUE(game_->RunUntil([this] { return test::EndScreenOffersNext(*game_); }, 900));
  game_->StepSeconds(0.6f);
  Tap(nUI::UiEndgame::gInstance->btnNext);
}

// Half a second more than the two-second start delay, as a margin.
void TrackingFilesTest::WaitForAttributionStart() { game_->StepSeconds(2.5f); }

}  // namespace tracking_files
