#pragma once
// The real game on the headless harness with the local analytics and attribution stand-ins,
// whose record files (analytics.jsonl, attribution.jsonl in the player's data folder) are read
// back as the services would receive them. Every line read must also pass the analytics checker.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/GameFixture.h"

namespace tracking_files {

// One event of analytics.jsonl with what its collection request carried.
struct SentEvent {
  size_t line = 0;
  std::string clientId;
  std::string userId;
  std::map<std::string, std::string> userProperties;
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;  // in file order, numbers as text
  // "name key=value key=value ..."
  std::string Text() const;
};

// Every event of the file; what the checker finds wrong with a line, or a line that does not
// read, goes into `faults` as "<line>: <field>: <why>".
std::vector<SentEvent> ReadAnalytics(const std::filesystem::path& file, std::vector<std::string>& faults);
// Every record of attribution.jsonl as text: "event <token>" or "revenue source=.. revenue=..
// currency=.. network=.. unit=.. placement=.."; an unreadable line goes into `faults`.
std::vector<std::string> ReadAttribution(const std::filesystem::path& file, std::vector<std::string>& faults);

// Stand-in ad networks for `bundle` that fill only the `filling` formats (none: the game's own
// ads stay out of the events a test reads). Without a presenter they play their ads by
// themselves: a filled rewarded ad grants its reward and closes after a short countdown.
platform::Services WithAdNetworks(platform::Services bundle = {},
                                  std::initializer_list<platform::AdFormat> filling = {});

class TrackingFilesTest : public testing_game::GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps until the analytics sender is ready and nothing waits in its queues.
  void Drain();
  // The events in analytics.jsonl now (after Drain), each line checked.
  std::vector<SentEvent> Sent();
  // The texts of the sent events with one of `names`, from the `from`-th sent event on.
  std::vector<std::string> SentTexts(std::initializer_list<std::string_view> names, size_t from = 0);
  // The index of the last sent event named `name` (after Drain); the count of events without one.
  size_t LastSent(std::string_view name);
  // Attribution records as text, from the `from`-th on.
  std::vector<std::string> Attribution(size_t from = 0);

  std::filesystem::path AnalyticsFile() const { return dataDir_ / "analytics.jsonl"; }
  std::filesystem::path AttributionFile() const { return dataDir_ / "attribution.jsonl"; }

  // A returning player at `levelIndex` (zero-based) who taps the menu's Play.
  void StartReturningPlayerInLevel(int levelIndex);
  // Plays the level's recorded steps by taps until it is won.
  void PlayToWin();
  // One tap move of the level's first recorded step.
  void TapFirstStep();
  // Taps a panel's button and waits for the panel's transition to finish.
  void Tap(const eng::Object* button);
  // Steps until the end-of-level screen offers Next, then taps it.
  void TapNextOnEndScreen();
  // Adjust starts two seconds of real time after launch; events sent earlier do not wait.
  void WaitForAttributionStart();
};

}  // namespace tracking_files
