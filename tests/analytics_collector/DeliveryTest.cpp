// Events reaching a local collector: batches in order and in shape, retries after failures and
// while offline, rejected batches, and the queue's bound.
#include <filesystem>

#include "CollectorFixture.h"
#include "engine/core/Log.h"

namespace collector_tests {
namespace {

TEST_F(CollectorTest, BatchesArriveInOrderInTheShapeOfACollectionRequest) {
  CollectorServer server;
  auto analytics = Start(Options(server.Url(), 3));
  analytics->SetUserId("player-1");
  analytics->SetUserProperty("level", "4");
  analytics->LogEvent(Event(0));
  analytics->LogEvent(Event(1));
  analytics->SetUserProperty("level", "5");  // the events after it belong to the next batch
  for (int n = 2; n < 7; ++n) analytics->LogEvent(Event(n));
  ASSERT_TRUE(RunUntil([&] { return server.Requests() == 2 && !analytics->Collector()->Counts().inFlight; }));
  RunFor(std::chrono::milliseconds(50));

  const auto bodies = server.Bodies();
  ASSERT_EQ(bodies.size(), 2u) << "the last two wait for a full batch or the interval";
  EXPECT_EQ(Sizes(bodies), (std::vector<size_t>{2, 3}));
  EXPECT_EQ(Numbers(bodies), (std::vector<int>{0, 1, 2, 3, 4}));
  std::vector<std::string> keys;
  for (const auto& [key, value] : bodies[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "user_id", "timestamp_micros", "user_properties", "events"}));
  EXPECT_EQ(bodies[0]["client_id"], "install-7f3a");
  EXPECT_EQ(bodies[0]["user_id"], "player-1");
  EXPECT_EQ(bodies[0]["user_properties"], Json::parse(R"({"level": {"value": "4"}})"));
  EXPECT_EQ(bodies[1]["user_properties"], Json::parse(R"({"level": {"value": "5"}})"));
  const Json& first = bodies[0]["events"][0];
  EXPECT_EQ(first["name"], "level_win");
  EXPECT_EQ(first["params"], Json::parse(R"({"n": 0, "mode": "normal"})")) << "parameters keep their order";
  EXPECT_EQ(bodies[0]["timestamp_micros"], first["timestamp_micros"]) << "the request carries its first event's time";
  EXPECT_LE(first["timestamp_micros"].get<long long>(), bodies[0]["events"][1]["timestamp_micros"].get<long long>());

  const auto counts = analytics->Collector()->Counts();
  EXPECT_EQ(counts.delivered, 5);
  EXPECT_EQ(counts.waiting, 2u);
  EXPECT_EQ(QueueLines().size(), 2u) << "only what waits stays in the queue file";
}

TEST_F(CollectorTest, FewerThanABatchAreSentOnceTheIntervalHasPassed) {
  CollectorServer server;
  auto analytics = Start(Options(server.Url(), 25, std::chrono::milliseconds(150)));
  const auto start = std::chrono::steady_clock::now();
  analytics->LogEvent(Event(0));
  analytics->LogEvent(Event(1));
  EXPECT_EQ(server.Requests(), 0u);
  ASSERT_TRUE(RunUntil([&] { return analytics->Collector()->Counts().delivered == 2; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_EQ(Sizes(server.Bodies()), (std::vector<size_t>{2}));
  EXPECT_TRUE(QueueLines().empty());
}

TEST_F(CollectorTest, AFailedBatchIsTriedAgainAfterASecondAndNothingIsLostOrSentTwice) {
  CollectorServer server;
  server.Script({500});
  auto analytics = Start(Options(server.Url(), 2));
  eng::LogCapture log;
  analytics->LogEvent(Event(0));
  analytics->LogEvent(Event(1));
  ASSERT_TRUE(Settle(*analytics));
  EXPECT_EQ(analytics->Collector()->Counts().failures, 1);
  EXPECT_TRUE(log.Contains("Analytics batch to 127.0.0.1 failed (HTTP 500); next try in 1 s"));
  const auto failedAt = std::chrono::steady_clock::now();
  analytics->LogEvent(Event(2));  // waits behind the failed batch
  ASSERT_TRUE(RunUntil([&] { return analytics->Collector()->Counts().delivered == 2; }));
  EXPECT_GE(std::chrono::steady_clock::now() - failedAt, std::chrono::milliseconds(900)) << "the backoff was kept";
  analytics->LogEvent(Event(3));
  ASSERT_TRUE(RunUntil([&] { return analytics->Collector()->Counts().delivered == 4; }));

  const auto bodies = server.Bodies();
  EXPECT_EQ(Numbers(bodies), (std::vector<int>{0, 1, 0, 1, 2, 3})) << "the failed batch again, then the rest";
  EXPECT_EQ(analytics->Collector()->Counts().failures, 0) << "a success resets the backoff";
  EXPECT_TRUE(QueueLines().empty());
}

TEST_F(CollectorTest, EventsLoggedOfflineArriveOnceTheCollectorAnswers) {
  const int port = FreePort();
  auto analytics = Start(Options(CollectorServer::UrlAt(port), 1));
  eng::LogCapture log;
  analytics->LogEvent(Event(0));
  ASSERT_TRUE(Settle(*analytics));
  EXPECT_EQ(analytics->Collector()->Counts().failures, 1);
  EXPECT_TRUE(log.Contains("Analytics batch to 127.0.0.1 failed (connection); next try in 1 s"));
  analytics->LogEvent(Event(1));
  EXPECT_EQ(QueueLines().size(), 2u) << "kept on disk while offline";

  CollectorServer server(port);
  ASSERT_GT(server.Port(), 0);
  ASSERT_TRUE(RunUntil([&] { return analytics->Collector()->Counts().delivered == 2; }));
  EXPECT_EQ(Numbers(server.Bodies()), (std::vector<int>{0, 1}));
  EXPECT_TRUE(QueueLines().empty());
}

TEST_F(CollectorTest, ARejectedBatchIsDroppedAndTheNextIsSent) {
  CollectorServer server;
  server.Script({400});
  auto analytics = Start(Options(server.Url(), 1));
  eng::LogCapture log;
  analytics->LogEvent(Event(0));
  ASSERT_TRUE(Settle(*analytics));
  analytics->LogEvent(Event(1));
  ASSERT_TRUE(Settle(*analytics));

  EXPECT_EQ(Numbers(server.Bodies()), (std::vector<int>{0, 1}));
  const auto counts = analytics->Collector()->Counts();
  EXPECT_EQ(counts.rejected, 1);
  EXPECT_EQ(counts.delivered, 1);
  EXPECT_EQ(counts.failures, 0) << "a rejection is an answer, not a reason to wait";
  EXPECT_TRUE(log.Contains("Analytics batch of 1 events rejected by 127.0.0.1 (HTTP 400); dropped"));
  EXPECT_TRUE(QueueLines().empty());
}

TEST_F(CollectorTest, AFullQueueDropsItsOldestEventsAndSendsTheNewest) {
  const int port = FreePort();
  auto options = Options(CollectorServer::UrlAt(port), 500, std::chrono::milliseconds(0));
  options.maxQueueBytes = 4096;
  auto analytics = Start(options);
  analytics->LogEvent(Event(0));
  ASSERT_TRUE(RunUntil([&] { return analytics->Collector()->Counts().failures == 1; }));  // offline now
  eng::LogCapture log;
  for (int n = 1; n < 200; ++n) analytics->LogEvent(Event(n));

  const auto counts = analytics->Collector()->Counts();
  EXPECT_GT(counts.overflowed, 0);
  EXPECT_EQ(counts.waiting + size_t(counts.overflowed), 200u) << "every event is either waiting or counted as dropped";
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u) << "one warning while the queue stays full";
  EXPECT_TRUE(log.ContainsFragment("Analytics queue is full (4096 bytes)"));
  EXPECT_LE(std::filesystem::file_size(folder_ / platform::AnalyticsCollector::kQueueFileName), 2u * 4096);

  CollectorServer server(port);
  ASSERT_TRUE(RunUntil([&] { return analytics->Collector()->Counts().waiting == 0; }));
  const auto numbers = Numbers(server.Bodies());
  ASSERT_EQ(numbers.size(), counts.waiting);
  EXPECT_EQ(numbers.back(), 199);
  EXPECT_EQ(numbers.front(), 200 - int(counts.waiting)) << "the oldest went, the newest stayed, in order";
}

TEST_F(CollectorTest, TheLogNamesTheCollectorsHostButNeverItsPathQueryOrCredentials) {
  CollectorServer server;
  server.Script({503, 400});
  eng::LogCapture log;
  const std::string url =
      "http://keeper:hunter2@127.0.0.1:" + std::to_string(server.Port()) + "/collect?api_secret=s3cret";
  auto analytics = Start(Options(url, 1));
  analytics->LogEvent(Event(0));
  ASSERT_TRUE(RunUntil([&] { return server.Requests() == 2 && !analytics->Collector()->Counts().inFlight; }));
  ASSERT_FALSE(log.Records().empty());
  EXPECT_TRUE(log.ContainsFragment("collector at 127.0.0.1"));
  for (const auto& record : log.Records())
    for (const char* secret : {"hunter2", "keeper", "s3cret", "api_secret", "/collect"})
      EXPECT_EQ(record.message.find(secret), std::string::npos) << record.message;
}

}  // namespace
}  // namespace collector_tests
