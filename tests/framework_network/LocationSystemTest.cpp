#include <memory>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/LocalServices.h"
#include "tests/support/TestHttpServer.h"

using namespace std::chrono_literals;
using Vantor::LocationSystem;
using network_tests::NetworkTest;
using test::TestHttpServer;

namespace {

// Notes the game's real time at each attempt and has `answer` answer it, told which attempt it is.
class RecordedLookups : public platform::LocationService {
 public:
  using Answer = std::function<void(size_t attempt, std::chrono::milliseconds timeout, eng::WebCallback onDone)>;
  explicit RecordedLookups(Answer answer) : answer_(std::move(answer)) {}
  std::vector<double> askedAt;

  // Answers at once with no country, so a country in these tests can come only through
  // FetchCountry, the call being timed.
  void LookupCountry(std::function<void(std::optional<std::string>)> onDone) override { onDone(std::nullopt); }
  void FetchCountry(std::chrono::milliseconds timeout, eng::WebCallback onDone) override {
    askedAt.push_back(eng::Time::UnscaledTime());
    // The time was pushed just before, so size minus one is a zero-based index: the first attempt
    // is 0.
    answer_(askedAt.size() - 1, timeout, std::move(onDone));
  }

 private:
  Answer answer_;
};

class LocationTest : public NetworkTest {
 protected:
  void SetUp() override {
    // The base cleanup calls LocationSystem::Reset, so the short waits are set only after it.
    NetworkTest::SetUp();
    // With waits growing by one step per failure, five attempts wait 0.05 + 0.1 + 0.2 + 0.3 + 0.4
    // = 1.05 s of game time, about 63 frames.
    LocationSystem::settings.firstWaitSeconds = 0.05f;
    LocationSystem::settings.retryStepSeconds = 0.1f;
    LocationSystem::settings.timeout = 300ms;
  }

  // Runs the lookup until it ends.
  static void Finish() {
    LocationSystem::GetLocation();
    // A failed ASSERT_TRUE leaves only this function; the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(RunUntil([] { return !LocationSystem::IsRunning(); }, 10s));
  }
};

TEST_F(LocationTest, TheStandInsCountryIsKeptInLowerCase) {
  platform::Services::Install(platform::MakeLocalServices({.network = {.online = true}, .location = {.country = "VN"}}));
  eng::LogCapture log;
  LocationSystem::GetLocation();
  EXPECT_FALSE(LocationSystem::IsGetLocationSuccess());
  ASSERT_TRUE(RunUntil([] { return !LocationSystem::IsRunning(); }));
  EXPECT_TRUE(LocationSystem::IsGetLocationSuccess());
  EXPECT_EQ(LocationSystem::CountryCode(), "vn");
  EXPECT_EQ(log.Count("Get location"), 1u);
  EXPECT_TRUE(log.Contains("Get country success: vn"));
}

TEST_F(LocationTest, OfflineTheLookupGivesUpAfterFiveAttemptsWithGrowingWaits) {
  LocationSystem::settings = {};  // the real waits, on the frame loop's clock
  auto standIn = std::make_shared<platform::LocalLocation>(platform::LocalLocationOptions{});
  auto location = std::make_shared<RecordedLookups>(
      [standIn](size_t, std::chrono::milliseconds timeout, eng::WebCallback onDone) { standIn->FetchCountry(timeout, std::move(onDone)); });
  platform::Services::Install({.location = location});

  LocationSystem::GetLocation();
  // Attempts fall at about 1, 6, 16, 31 and 51 s. After 40 s four have failed and the fifth is
  // pending; after 100 s the fifth has failed too.
  eng::FrameRunner::RunSeconds(40);
  EXPECT_TRUE(LocationSystem::IsRunning()) << "still waiting for its fifth attempt";
  eng::FrameRunner::RunSeconds(60);
  EXPECT_FALSE(LocationSystem::IsRunning());
  EXPECT_FALSE(LocationSystem::IsGetLocationSuccess());
  EXPECT_EQ(LocationSystem::CountryCode(), "");
  const std::vector<double>& askedAt = location->askedAt;
  // Fatal on a wrong count, because the lines below index into the list.
  ASSERT_EQ(askedAt.size(), 5u);
  EXPECT_NEAR(askedAt[0], 1.0, 0.1);
  for (size_t i = 1; i < askedAt.size(); ++i)
    EXPECT_NEAR(askedAt[i] - askedAt[i - 1], 5.0 * double(i), 0.1) << "the wait after failure " << i;
}

TEST_F(LocationTest, ALookupThatFailsTwiceSucceedsAtTheThirdAttempt) {
  TestHttpServer broken(TestHttpServer::Mode::Answer, TestHttpServer::Reply(500, "Internal Server Error", ""));
  TestHttpServer slow(TestHttpServer::Mode::Silent);
  TestHttpServer working(TestHttpServer::Mode::Answer, TestHttpServer::Reply(200, "OK", R"({"country":"DE","city":"x"})"));
  // The order is the order of attempts: a server error, then silence until the timeout, then a
  // good answer.
  const std::vector<std::string> urls{broken.Url("/json"), slow.Url("/json"), working.Url("/json")};
  auto location = std::make_shared<RecordedLookups>(
      [urls](size_t attempt, std::chrono::milliseconds timeout, eng::WebCallback onDone) {
        // The clamp sends a surplus attempt to the working server again rather than past the end
        // of the list; the counts below would then show it.
        eng::Web::Get(urls[std::min(attempt, urls.size() - 1)], std::move(onDone), timeout);
      });
  platform::Services::Install({.location = location});
  eng::LogCapture log;
  LocationSystem::GetLocation();
  ASSERT_TRUE(RunUntil([] { return LocationSystem::IsGetLocationSuccess(); }, 10s));
  EXPECT_EQ(LocationSystem::CountryCode(), "de");
  EXPECT_EQ(location->askedAt.size(), 3u);
  // Count matches whole messages: the failure lines also begin with "Get location" and would
  // otherwise push this above 3.
  EXPECT_EQ(log.Count("Get location"), 3u);
  EXPECT_EQ(working.Seen().size(), 1u);
  // The log numbers attempts from 1, so attempt 2 is index 1, the silent server.
  EXPECT_TRUE(log.ContainsFragment("Get location failed (attempt 2)"));
}

TEST_F(LocationTest, AnAnswerWithoutAReadableCountryEndsTheLookupUnsuccessful) {
  // In order: cut-off JSON, a web page, an array, no country field, a number, an empty code and a
  // code of three letters.
  const char* bodies[] = {"{\"country\": \"VN\"", "<html>login</html>", "[\"VN\"]",        R"({"city":"Hanoi"})",
                          R"({"country":7})",     R"({"country":""})",  R"({"country":"VNM"})"};
  for (const char* body : bodies) {
    // A finished lookup does not start again, so each body needs a reset first.
    LocationSystem::Reset();
    LocationSystem::settings.firstWaitSeconds = 0;
    LocationSystem::settings.retryStepSeconds = 0.1f;
    TestHttpServer server(TestHttpServer::Mode::Answer, TestHttpServer::Reply(200, "OK", body));
    LocationSystem::settings.lookupUrl = server.Url("/json");
    eng::LogCapture log;
    Finish();
    EXPECT_FALSE(LocationSystem::IsGetLocationSuccess()) << body;
    EXPECT_EQ(LocationSystem::CountryCode(), "") << body;
    // Only a request that fails is repeated. A 200 answer with an unusable body ends the lookup
    // after one attempt and logs one error.
    EXPECT_EQ(server.Seen().size(), 1u) << body << ": an answer that arrived is not asked again";
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 1u) << body;
    EXPECT_TRUE(log.ContainsFragment("Get location: unreadable answer: ")) << body;
  }
}

TEST_F(LocationTest, OfflineOrBehindAPortalTheLookupNeverSucceeds) {
  for (const platform::LocalNetworkOptions& network : {platform::LocalNetworkOptions{.online = false},
                                                      platform::LocalNetworkOptions{.online = true, .captivePortal = true}}) {
    LocationSystem::Reset();
    // A country is configured in both cases, so only the network options can make the lookup fail.
    platform::Services::Install(platform::MakeLocalServices({.network = network, .location = {.country = "vn"}}));
    Finish();
    EXPECT_FALSE(LocationSystem::IsGetLocationSuccess()) << "online " << network.online;
    EXPECT_EQ(LocationSystem::CountryCode(), "");
  }
}

TEST_F(LocationTest, TheLookupRunsOncePerProcess) {
  platform::Services::Install(platform::MakeLocalServices({.network = {.online = true}, .location = {.country = "fr"}}));
  eng::LogCapture log;
  Finish();
  LocationSystem::GetLocation();
  // Two seconds of game time are far longer than the first wait of 0.05 s, so a second lookup
  // would have logged its attempt by now.
  eng::FrameRunner::RunSeconds(2);
  EXPECT_EQ(log.Count("Get location"), 1u);
  EXPECT_EQ(LocationSystem::CountryCode(), "fr");
}

TEST_F(LocationTest, AConfiguredLookupAddressIsAskedThroughTheStandIn) {
  TestHttpServer server(TestHttpServer::Mode::Answer, TestHttpServer::Reply(200, "OK", R"({"country":"Jp"})"));
  // The network options stay at their offline defaults, and the configured address is asked all
  // the same.
  platform::Services::Install(platform::MakeLocalServices({.location = {.country = "vn", .lookupUrl = server.Url("/json")}}));
  Finish();
  EXPECT_EQ(LocationSystem::CountryCode(), "jp") << "a configured address wins over the stand-in's country";
  EXPECT_EQ(server.Seen().size(), 1u);
}

}  // namespace
