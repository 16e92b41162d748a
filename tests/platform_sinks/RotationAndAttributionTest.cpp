/*
 * Exercises the size-limited JSONL file under both record sinks, then the attribution sink that
 * writes through it. A line that no longer fits turns the current file into the ".1" file,
 * replacing the one already there, and starts a new current file. Attribution records are held in
 * memory until Start supplies the app token, then written in the order they came. The tests judge
 * results by reading the files back, along with the return values, log and counters.
 */
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "SinksFixture.h"
#include "engine/core/Log.h"
#include "platform/LocalServices.h"
#include "platform/local/JsonlSink.h"

using nlohmann::ordered_json;
using platform::JsonlSink;
using platform::LocalAttribution;
using sinks_test::SinksTest;

namespace {

// Sets a source and leaves the remaining fields at their defaults, so in the drop test the amount
// alone decides whether a record passes.
platform::AttributionRevenue Revenue(double value) {
  platform::AttributionRevenue revenue;
  revenue.source = "admob_sdk";
  revenue.value = value;
  return revenue;
}

// Line length follows the number of digits: {"n":100} is 9 bytes, {"n":1} is 7, and the newline
// adds one more. The limits in the rotation tests are chosen by these sizes.
std::string Numbered(int i) { return R"({"n":)" + std::to_string(i) + "}"; }

// Thirteen lines of 10 bytes against a limit of 50: 100 to 104 fill the first file, 105 rotates it
// out, 110 rotates again and replaces it. That leaves 105 to 109 in the previous file and 110 to
// 112 in the current one. A file of exactly 50 bytes is still within the limit.
TEST_F(SinksTest, AFullFileBecomesThePreviousOneAndOnlyOnePreviousFileIsKept) {
  JsonlSink sink("records.jsonl", 50);  // five lines of 9 bytes and a newline a file
  for (int i = 100; i < 113; ++i) ASSERT_TRUE(sink.Append(Numbered(i)));
  ASSERT_EQ(sink.Path(), folder_ / "records.jsonl");
  ASSERT_EQ(sink.PreviousPath(), folder_ / "records.jsonl.1");
  const auto current = ReadLines(sink.Path());
  const auto previous = ReadLines(sink.PreviousPath());
  ASSERT_EQ(previous.size(), 5u);
  ASSERT_EQ(current.size(), 3u);
  EXPECT_EQ(previous.front()["n"], 105) << "the oldest file went at the second rotation";
  EXPECT_EQ(previous.back()["n"], 109);
  EXPECT_EQ(current.front()["n"], 110);
  EXPECT_EQ(current.back()["n"], 112);
  EXPECT_LE(std::filesystem::file_size(sink.Path()), 50u);
  EXPECT_LE(std::filesystem::file_size(sink.PreviousPath()), 50u);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "records.jsonl.2"));
}

// The long record takes 38 bytes with its newline, against a limit of 16. It pushes record 1 into
// the previous file, is written alone, and is itself pushed there by record 2, so record 1 is gone
// at the end.
TEST_F(SinksTest, ALineLongerThanTheLimitIsStillKeptInAFileOfItsOwn) {
  JsonlSink sink("records.jsonl", 16);
  ASSERT_TRUE(sink.Append(Numbered(1)));
  ASSERT_TRUE(sink.Append(R"({"long":"abcdefghijklmnopqrstuvwxyz"})"));
  ASSERT_TRUE(sink.Append(Numbered(2)));
  EXPECT_EQ(ReadLines(sink.PreviousPath()).at(0)["long"], "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(ReadLines(sink.Path()).at(0)["n"], 2);
}

TEST_F(SinksTest, TheDataFolderIsMadeWhenMissingAndAnUnwritableFileIsOneWarning) {
  eng::Paths::SetDataDir(folder_ / "later" / "data");
  JsonlSink sink("records.jsonl", 1024);
  EXPECT_TRUE(sink.Append(Numbered(1)));
  EXPECT_EQ(ReadLines(folder_ / "later" / "data" / "records.jsonl").size(), 1u);

  std::filesystem::create_directories(folder_ / "blocked" / "records.jsonl");  // a folder where the file goes
  // The same sink is used on purpose: it looks up the data folder at each append, so it now meets
  // a folder standing where its file should be and cannot open it.
  eng::Paths::SetDataDir(folder_ / "blocked");
  eng::LogCapture log;
  EXPECT_FALSE(sink.Append(Numbered(2)));
  EXPECT_FALSE(sink.Append(Numbered(3)));
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u) << "one warning for the streak, not one per record";
}

// ReadLines opens the file through a stream of its own, so it sees only what the sink has already
// handed to the system, not text still in the sink's buffer.
TEST_F(SinksTest, EachLineIsOnDiskOnceAppendedEvenWhileTheFileStaysOpen) {
  JsonlSink sink("records.jsonl", 1024);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(sink.Append(Numbered(i)));
    EXPECT_EQ(ReadLines(sink.Path()).size(), size_t(i) + 1) << "a kill now loses nothing already appended";
  }
  eng::Paths::SetDataDir(folder_ / "second");
  ASSERT_TRUE(sink.Append(Numbered(3)));
  EXPECT_EQ(ReadLines(folder_ / "second" / "records.jsonl").size(), 1u) << "a new data folder gets the next line";
  // The lines written before the switch stay where they were; nothing is moved to the new folder.
  EXPECT_EQ(ReadLines(folder_ / "records.jsonl").size(), 3u);
}

// Two sinks on one path stand for two writers. Where an open handle follows a renamed or deleted
// file, a sink that trusted its old handle would write into the previous file or into one without
// a name, so it has to notice the change and open the path again.
TEST_F(SinksTest, AFileRemovedOrRotatedByAnotherWriterIsOpenedAgain) {
  JsonlSink sink("records.jsonl", 50);
  JsonlSink other("records.jsonl", 50);
  ASSERT_TRUE(sink.Append(Numbered(100)));
  std::filesystem::remove(sink.Path());
  ASSERT_TRUE(sink.Append(Numbered(101)));
  ASSERT_EQ(ReadLines(sink.Path()).size(), 1u) << "the removed file is made again";

  for (int i = 102; i < 106; ++i) ASSERT_TRUE(other.Append(Numbered(i)));  // fills it: 101..105
  ASSERT_TRUE(other.Append(Numbered(106)));                                // rotates
  // After the other sink's rotation the current file holds only 106, so this record must become
  // its second line while 101 to 105 stay in the previous file.
  ASSERT_TRUE(sink.Append(Numbered(107)));
  const auto current = ReadLines(sink.Path());
  ASSERT_EQ(current.size(), 2u);
  EXPECT_EQ(current.back()["n"], 107) << "not written into the previous file";
  EXPECT_EQ(ReadLines(sink.PreviousPath()).size(), 5u);
}

TEST_F(SinksTest, TheAnalyticsStandInRotatesAtItsLimit) {
  platform::LocalAnalytics analytics({.maxFileBytes = 1024});
  // Each line takes well over 100 bytes, so forty of them pass the 1024-byte limit several times
  // and the earliest levels are gone. The checks therefore look at the newest record and at the
  // seam between the two files, where the levels must follow on by one.
  for (int i = 0; i < 40; ++i) analytics.LogEvent({"level_win", {{"level", std::to_string(i)}}});
  const auto current = ReadLines(folder_ / "analytics.jsonl");
  const auto previous = ReadLines(folder_ / "analytics.jsonl.1");
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(previous.empty());
  EXPECT_LE(std::filesystem::file_size(folder_ / "analytics.jsonl"), 1024u);
  EXPECT_EQ(current.back()["events"][0]["params"]["level"], 39);
  EXPECT_EQ(previous.back()["events"][0]["params"]["level"].get<int>() + 1,
            current.front()["events"][0]["params"]["level"].get<int>())
      << "no record is lost between the two files";
}

TEST_F(SinksTest, AttributionEventsAndRevenueAreServerToServerRecords) {
  // No app token is known yet, so the first TrackEvent has to wait; Start writes it with the token
  // and environment given there.
  LocalAttribution attribution;
  attribution.TrackEvent("early01");  // before the start: it waits for the app token
  attribution.Start({.appToken = "app0token000", .production = false});
  attribution.TrackEvent("lvl10x");
  attribution.TrackAdRevenue({.source = "applovin_max_sdk",
                              .value = 0.0042,
                              .currency = "USD",
                              .adUnit = "unit-1",
                              .placement = "ingame_replay",
                              .network = "AppLovin"});

  const auto lines = ReadLines(folder_ / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event_token"], "early01") << "written at the start, before what followed it";
  EXPECT_EQ(lines[0]["app_token"], "app0token000");
  EXPECT_EQ(lines[0]["environment"], "sandbox");
  const auto& event = lines[1];
  EXPECT_EQ(event["s2s"], 1);
  EXPECT_EQ(event["app_token"], "app0token000");
  EXPECT_EQ(event["environment"], "sandbox");
  EXPECT_EQ(event["event_token"], "lvl10x");
  EXPECT_EQ(event["callback_params"], ordered_json::object());
  // A plain event leaves the money fields out altogether, and a revenue record in turn has no
  // event_token, which is how the two kinds differ in the file.
  EXPECT_FALSE(event.contains("revenue"));
  EXPECT_FALSE(event.contains("currency"));
  // This time is in whole seconds, while the analytics lines use microseconds.
  EXPECT_GT(event["created_at_unix"].get<long long>(), 1'600'000'000LL);

  const auto& revenue = lines[2];
  EXPECT_EQ(revenue["app_token"], "app0token000");
  EXPECT_FALSE(revenue.contains("event_token"));
  EXPECT_EQ(revenue["source"], "applovin_max_sdk");
  EXPECT_DOUBLE_EQ(revenue["revenue"].get<double>(), 0.0042);
  EXPECT_EQ(revenue["currency"], "USD");
  EXPECT_EQ(revenue["ad_revenue_network"], "AppLovin");
  EXPECT_EQ(revenue["ad_revenue_unit"], "unit-1");
  EXPECT_EQ(revenue["ad_revenue_placement"], "ingame_replay");
}

TEST_F(SinksTest, ARevenueThatIsNoAmountIsDroppedAndLogged) {
  LocalAttribution attribution;
  attribution.Start({.appToken = "app0token000", .production = false});
  // JSON has no number for NaN or infinity, and nlohmann::json would write them as null, so such
  // values must be stopped before they reach the file.
  for (double value : {-0.01, std::nan(""), std::numeric_limits<double>::infinity()}) {
    eng::LogCapture log;
    attribution.TrackAdRevenue(Revenue(value));
    EXPECT_TRUE(log.ContainsFragment("attribution record dropped: revenue: expected a finite amount")) << value;
  }
  // Zero is the lower edge and is a valid amount: the count stays at three and the file gets its
  // one line.
  attribution.TrackAdRevenue(Revenue(0));
  EXPECT_EQ(attribution.DroppedRecords(), 3);
  const auto lines = ReadLines(folder_ / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["revenue"], 0);
}

TEST_F(SinksTest, TheInstalledStandInsTakeTheirLimitsFromTheOptions) {
  // Two different limits, so that swapping the sections or sharing one value between the sinks
  // would show.
  const auto services = platform::MakeLocalServices({.analytics = {.maxFileBytes = 2048}, .attribution = {.maxFileBytes = 4096}});
  EXPECT_EQ(std::dynamic_pointer_cast<platform::LocalAnalytics>(services.analytics)->Sink().LimitBytes(), 2048u);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::LocalAttribution>(services.attribution)->Sink().LimitBytes(), 4096u);
}

}  // namespace

namespace {

// With three events more than the waiting list holds, e0, e1 and e2 are dropped and counted, and
// e3 becomes the oldest one kept. Start then empties the list into the file, oldest first.
TEST_F(SinksTest, AttributionRecordsWaitForTheStartInOrderAndOnlyTheNewestAreKept) {
  LocalAttribution attribution;
  const size_t limit = LocalAttribution::kWaitingLimit;
  for (size_t i = 0; i < limit + 3; ++i) attribution.TrackEvent("e" + std::to_string(i));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "attribution.jsonl")) << "nothing before the start";
  EXPECT_EQ(attribution.WaitingRecords(), limit);
  EXPECT_EQ(attribution.DroppedRecords(), 3);
  attribution.Start({.appToken = "app0token000", .production = true});
  EXPECT_EQ(attribution.WaitingRecords(), 0u);
  const auto lines = ReadLines(folder_ / "attribution.jsonl");
  ASSERT_EQ(lines.size(), limit);
  EXPECT_EQ(lines.front()["event_token"], "e3") << "the oldest made room";
  EXPECT_EQ(lines.back()["event_token"], "e" + std::to_string(limit + 2));
  // The token was unknown when this event was tracked, so it must be added when the record is
  // written out.
  EXPECT_EQ(lines.back()["app_token"], "app0token000");
}

}  // namespace
