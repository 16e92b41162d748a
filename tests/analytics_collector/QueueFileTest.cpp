// The queue on disk across starts: what a run left is sent by the next, a damaged line is
// skipped with its line number, and the rules that decide a batch's fate.
#include <string>

#include "CollectorFixture.h"
#include "engine/core/Log.h"
#include "platform/local/AnalyticsCollector.h"

namespace collector_tests {
namespace {

using platform::AnalyticsCollector;

TEST_F(CollectorTest, ALaterStartWithTheSameDataFolderSendsWhatWasLeftOnce) {
  {
    auto offline = Start(Options(CollectorServer::UrlAt(FreePort()), 1));
    for (int n = 0; n < 3; ++n) offline->LogEvent(Event(n));
    ASSERT_TRUE(Settle(*offline));
    ASSERT_EQ(offline->Collector()->Counts().waiting, 3u);
  }
  ASSERT_EQ(QueueLines().size(), 3u);

  CollectorServer server;
  {
    auto online = Start(Options(server.Url(), 25, std::chrono::milliseconds(100)));
    ASSERT_TRUE(RunUntil([&] { return online->Collector()->Counts().delivered == 3; })) << "no event needed to start it";
    EXPECT_EQ(Numbers(server.Bodies()), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(QueueLines().empty());
  }
  auto third = Start(Options(server.Url(), 25, std::chrono::milliseconds(100)));
  RunFor(std::chrono::milliseconds(250));
  EXPECT_EQ(server.Requests(), 1u) << "what was sent is not sent again";
}

TEST_F(CollectorTest, DamagedQueueLinesAreLoggedWithTheirNumberAndSkippedAndTheRestIsSent) {
  platform::LocalAnalytics writer;  // makes the lines as a run would have queued them
  const std::string good0 = writer.RequestLine(Event(0));
  const std::string good1 = writer.RequestLine(Event(1));
  const std::string text = good0 + "\n" +                                                       // 1
                           "not json at all\n" +                                                // 2
                           R"({"client_id": "x", "timestamp_micros": 1, "user_properties": {}, "events": []})" "\n" +  // 3
                           "\n" +                                                               // 4: blank, passed over
                           std::string(300, '[') + "\n" +                                       // 5: deeper than JSON may go
                           R"(["an", "array"])" "\n" +                                          // 6
                           "\xff\xfe\n" +                                                       // 7
                           good1 + "\n" +                                                       // 8
                           good0.substr(0, good0.size() / 2);                                   // 9: cut off by a kill
  folder_.Write(AnalyticsCollector::kQueueFileName, text);

  CollectorServer server;
  eng::LogCapture log;
  auto analytics = Start(Options(server.Url(), 25, std::chrono::milliseconds(100)));
  analytics->LogEvent(Event(2));
  const auto lines = QueueLines();
  ASSERT_EQ(lines.size(), 3u) << "the file is written anew at once: the new event is not glued to a cut-off line";
  for (const auto& line : lines) EXPECT_TRUE(platform::QueueLineFault(line).empty()) << line;

  for (const int number : {2, 3, 5, 6, 7, 9})
    EXPECT_TRUE(log.ContainsFragment("analytics-queue.jsonl line " + std::to_string(number) + ": ")) << number;
  EXPECT_TRUE(log.ContainsFragment("analytics-queue.jsonl line 3: events: expected one event"));
  EXPECT_FALSE(log.ContainsFragment("line 4:"));
  EXPECT_EQ(analytics->Collector()->Counts().damagedLines, 6);

  ASSERT_TRUE(RunUntil([&] { return analytics->Collector()->Counts().delivered == 3; }));
  EXPECT_EQ(Numbers(server.Bodies()), (std::vector<int>{0, 1, 2}));
}

TEST(QueueLineTest, AQueueLineMustHoldOneWholeEventAndNamesTheFieldThatIsNot) {
  const std::string head = R"("client_id": "c", "timestamp_micros": 1766520000000000, "user_properties": {})";
  const struct {
    std::string line;
    std::string fault;
  } cases[] = {
      {"{" + head + R"(, "events": [{"name": "a", "params": {}}]})", ""},
      {"{" + head + R"(, "user_id": "u", "events": [{"name": "a", "params": {"n": 1}}]})", ""},
      {"{" + head + R"(, "user_id": 7, "events": [{"name": "a", "params": {}}]})", "user_id: expected a string"},
      {R"({"timestamp_micros": 1, "user_properties": {}, "events": [{"name": "a", "params": {}}]})",
       "client_id: expected a string"},
      {R"({"client_id": "c", "timestamp_micros": 1.5, "user_properties": {}, "events": [{"name": "a", "params": {}}]})",
       "timestamp_micros: expected an integer"},
      {R"({"client_id": "c", "timestamp_micros": 9223372036854775807, "user_properties": {}, "events": [{"name": "a", "params": {}}]})",
       ""},
      {R"({"client_id": "c", "timestamp_micros": 9223372036854775808, "user_properties": {}, "events": [{"name": "a", "params": {}}]})",
       "timestamp_micros: number out of range"},
      {R"({"client_id": "c", "timestamp_micros": 1, "user_properties": [], "events": [{"name": "a", "params": {}}]})",
       "user_properties: expected an object"},
      {"{" + head + R"(, "events": [{"name": "a", "params": {}}, {"name": "b", "params": {}}]})",
       "events: expected one event"},
      {"{" + head + R"(, "events": ["a"]})", "events[0]: expected an object"},
      {"{" + head + R"(, "events": [{"params": {}}]})", "events[0].name: expected a string"},
      {"{" + head + R"(, "events": [{"name": "a", "params": null}]})", "events[0].params: expected an object"},
      {"42", "expected an object"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::QueueLineFault(c.line), c.fault) << c.line;
}

TEST(CollectorRulesTest, TheAnswerDecidesWhetherABatchIsDoneDroppedOrTriedAgain) {
  using platform::CollectorVerdict;
  const struct {
    long status;
    CollectorVerdict verdict;
  } cases[] = {
      {200, CollectorVerdict::Delivered}, {204, CollectorVerdict::Delivered}, {299, CollectorVerdict::Delivered},
      {400, CollectorVerdict::Rejected},  {404, CollectorVerdict::Rejected},  {413, CollectorVerdict::Rejected},
      {408, CollectorVerdict::Retry},     {429, CollectorVerdict::Retry},     {500, CollectorVerdict::Retry},
      {503, CollectorVerdict::Retry},     {0, CollectorVerdict::Retry},       {302, CollectorVerdict::Retry},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::JudgeCollectorAnswer(c.status), c.verdict) << c.status;
}

TEST(CollectorRulesTest, TheWaitBeforeATryDoublesFromOneSecondToFiveMinutes) {
  using std::chrono::seconds;
  const struct {
    int failures;
    std::chrono::milliseconds wait;
  } cases[] = {{1, seconds(1)}, {2, seconds(2)}, {3, seconds(4)}, {9, seconds(256)}, {10, seconds(300)}, {1000, seconds(300)}};
  for (const auto& c : cases) EXPECT_EQ(platform::CollectorRetryDelay(c.failures), c.wait) << c.failures;
}

TEST(CollectorRulesTest, ABatchTakesConsecutiveEventsThatShareTheirUserAndProperties) {
  const auto line = [](const char* user, const char* level, int n) {
    Json request = {{"client_id", "c"}, {"user_id", user}, {"timestamp_micros", 1000 + n},
                    {"user_properties", {{"level", {{"value", level}}}}},
                    {"events", Json::array({{{"name", "e"}, {"params", {{"n", n}}}}})}};
    return request.dump();
  };
  const std::deque<std::string> queue = {line("u", "1", 0), line("u", "1", 1), line("u", "1", 2),
                                         line("u", "2", 3), line("v", "2", 4)};
  const struct {
    size_t skip, maxEvents, events;
  } cases[] = {{0, 2, 2}, {0, 25, 3}, {3, 25, 1}, {4, 25, 1}};
  for (const auto& c : cases) {
    const std::deque<std::string> rest(queue.begin() + std::ptrdiff_t(c.skip), queue.end());
    const auto batch = platform::BuildCollectorBatch(rest, c.maxEvents);
    EXPECT_EQ(batch.events, c.events) << c.skip << " " << c.maxEvents;
    EXPECT_EQ(batch.lines, c.events);
    const Json body = Json::parse(batch.body);
    EXPECT_EQ(body["timestamp_micros"], 1000 + int(c.skip));
    EXPECT_EQ(body["events"][0]["params"]["n"], int(c.skip));
  }
  EXPECT_EQ(platform::BuildCollectorBatch({}, 25).events, 0u);
}

}  // namespace
}  // namespace collector_tests
