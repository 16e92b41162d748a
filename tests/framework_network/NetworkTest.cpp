/*
 * Checks how Network turns an HTTP answer, or the lack of one, into Connected, WalledGarden or
 * NoDnsConnection, and what happens when a check is stopped, replaced or started from a callback.
 * CheckConnection and the two per-platform checks go through the installed network service, while
 * Check and Check_HttpStatusCode are given their address and started directly as engine routines.
 * Results reach a callback in a later frame, so a test starts a check, runs frames until the
 * callback has written its local variable, and then compares. The timeout and the kept check are
 * static and are cleaned by the fixture.
 */
#include <optional>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "engine/core/Log.h"
#include "platform/LocalServices.h"
#include "tests/support/TestHttpServer.h"

using namespace std::chrono_literals;
using Vantor::ENetworkResponseType;
using Vantor::ENetworkStatus;
using Vantor::C::Network;
using network_tests::NetworkTest;
using test::TestHttpServer;

namespace {

// Must not contain platform::kPortalSuccessPage, or the search case below would report Connected.
const std::string kLoginPage = "<html><body>Please log in to the hotel network</body></html>";

void UseProbes(std::string probeUrl, std::string portalUrl = {}) {
  platform::Services::Install(
      {.network = std::make_shared<platform::LocalNetworkCheck>(
           platform::LocalNetworkOptions{.probeUrl = std::move(probeUrl), .portalUrl = std::move(portalUrl)})});
}

TEST_F(NetworkTest, TheProbeTellsAConnectionFromAPortalFromNone) {
  struct Case {
    const char* name;
    TestHttpServer::Mode mode;
    std::string reply;
    ENetworkStatus status;
  } cases[] = {
      {"204", TestHttpServer::Mode::Answer, TestHttpServer::Reply(204, "No Content", ""), ENetworkStatus::Connected},
      {"portal login page", TestHttpServer::Mode::Answer, TestHttpServer::Reply(200, "OK", kLoginPage),
       ENetworkStatus::WalledGarden},
      {"server error", TestHttpServer::Mode::Answer, TestHttpServer::Reply(500, "Internal Server Error", ""),
       ENetworkStatus::NoDnsConnection},
      {"no answer in time", TestHttpServer::Mode::Silent, "", ENetworkStatus::NoDnsConnection},
  };
  // Keeps the silent case to 300 ms; the fixture puts the default timeout back afterwards.
  Network::timeout = 300ms;
  for (const auto& c : cases) {
    TestHttpServer server(c.mode, c.reply);
    UseProbes(server.Url("/generate_204"));
    std::vector<ENetworkStatus> reported;
    Network::CheckConnection([&reported](ENetworkStatus status) { reported.push_back(status); });
    EXPECT_TRUE(Network::IsChecking()) << c.name;
    ASSERT_TRUE(RunUntil([&] { return !reported.empty(); })) << c.name;
    // The condition never holds, so this just runs frames for another 50 ms and its result is
    // ignored. A second report would arrive in that time.
    RunUntil([] { return false; }, 50ms);
    // Comparing the whole list checks both the status and that it was reported exactly once.
    EXPECT_EQ(reported, std::vector{c.status}) << c.name;
    EXPECT_FALSE(Network::IsChecking()) << c.name << ": the kept handle is forgotten";
    // Compares two truth values: after a real probe only Connected counts as reachable, and a
    // portal's login page does not.
    EXPECT_EQ(platform::Services::Current().network->CurrentReachability() == platform::Reachability::ViaLocalArea,
              c.status == ENetworkStatus::Connected)
        << c.name << ": the probe's last answer decides reachability";
  }
}

TEST_F(NetworkTest, AClosedPortIsNoConnection) {
  int port = 0;
  {
    // The server lives only in this block. It supplies a port number, and once it is destroyed
    // nothing listens there, so the request below is refused.
    TestHttpServer gone;
    port = gone.Port();
  }
  std::optional<ENetworkStatus> status;
  eng::Engine::Get().Routines().Start(Network::Check_HttpStatusCode(
      "http://127.0.0.1:" + std::to_string(port) + "/generate_204", 204, [&status](ENetworkStatus s) { status = s; }));
  ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
  EXPECT_EQ(*status, ENetworkStatus::NoDnsConnection);
}

TEST_F(NetworkTest, ThePortalPageIsComparedTrimmedOrSearched) {
  const std::string success = platform::kPortalSuccessPage;
  // ResponseContent trims both the body and the expected text and then needs them to be equal,
  // while ResponseContainContent looks for the trimmed expected text anywhere in the body. So the
  // success page inside a paragraph tag is a portal for the first and a connection for the second.
  struct Case {
    std::string body;
    ENetworkResponseType type;
    std::string expected;
    ENetworkStatus status;
  } cases[] = {
      {"\r\n  " + success + "\n", ENetworkResponseType::ResponseContent, success, ENetworkStatus::Connected},
      {success, ENetworkResponseType::ResponseContent, "  " + success + "\t", ENetworkStatus::Connected},
      {kLoginPage, ENetworkResponseType::ResponseContent, success, ENetworkStatus::WalledGarden},
      {"<p>" + success + "</p>", ENetworkResponseType::ResponseContent, success, ENetworkStatus::WalledGarden},
      {"<p>" + success + "</p>", ENetworkResponseType::ResponseContainContent, " " + success, ENetworkStatus::Connected},
      {kLoginPage, ENetworkResponseType::ResponseContainContent, success, ENetworkStatus::WalledGarden},
  };
  for (const auto& c : cases) {
    TestHttpServer server(TestHttpServer::Mode::Answer, TestHttpServer::Reply(200, "OK", c.body));
    std::optional<ENetworkStatus> status;
    // The status code passed is 0 although the server answers 200: the two content types judge by
    // the body alone.
    eng::Engine::Get().Routines().Start(Network::Check(server.Url("/hotspot-detect.html"), c.type, 0, c.expected,
                                                       [&status](ENetworkStatus s) { status = s; }));
    ASSERT_TRUE(RunUntil([&] { return status.has_value(); })) << c.body;
    EXPECT_EQ(*status, c.status) << c.body << " / " << c.expected;
  }
}

TEST_F(NetworkTest, TheCaptivePortalCheckFetchesThePortalPage) {
  TestHttpServer portal(TestHttpServer::Mode::Answer, TestHttpServer::Reply(200, "OK", platform::kPortalSuccessPage));
  // The probe answers 500, which would give NoDnsConnection, so Connected can come only from the
  // portal page.
  TestHttpServer probe(TestHttpServer::Mode::Answer, TestHttpServer::Reply(500, "Internal Server Error", ""));
  UseProbes(probe.Url("/generate_204"), portal.Url("/hotspot-detect.html"));
  std::optional<ENetworkStatus> status;
  Network::CheckNetworkiOS([&status](ENetworkStatus s) { status = s; });
  ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
  EXPECT_EQ(*status, ENetworkStatus::Connected);
  EXPECT_TRUE(probe.Seen().empty());
}

TEST_F(NetworkTest, WithoutAddressesTheStandInAnswersFromItsOptionsAndNothingLeavesTheProcess) {
  // The portal option outweighs the online one: offline with a portal still reports WalledGarden.
  struct Case {
    bool online;
    bool captivePortal;
    ENetworkStatus status;
  } cases[] = {
      {false, false, ENetworkStatus::NoDnsConnection},
      {true, false, ENetworkStatus::Connected},
      {true, true, ENetworkStatus::WalledGarden},
      {false, true, ENetworkStatus::WalledGarden},
  };
  for (const auto& c : cases) {
    platform::Services::Install(platform::MakeLocalServices(
        {.network = {.online = c.online, .captivePortal = c.captivePortal}}));
    // Both entry points share a signature and must give the same status for the same options.
    for (auto check : {&Network::CheckNetworkAndroid, &Network::CheckNetworkiOS}) {
      std::optional<ENetworkStatus> status;
      check([&status](ENetworkStatus s) { status = s; });
      EXPECT_EQ(eng::Web::InFlight(), 0u);
      EXPECT_FALSE(status) << "the answer comes in a later frame, as a real one would";
      ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
      EXPECT_EQ(*status, c.status) << "online " << c.online << ", portal " << c.captivePortal;
    }
    // Unlike after a real probe, a portal set by option counts as reachable here, so either flag
    // is enough.
    EXPECT_EQ(platform::Services::Current().network->CurrentReachability() == platform::Reachability::ViaLocalArea,
              c.online || c.captivePortal);
  }
}

TEST_F(NetworkTest, AStoppedOrReplacedCheckNeverReports) {
  platform::Services::Install(platform::MakeLocalServices({.network = {.online = true}}));
  int stoppedCalls = 0;
  Network::CheckConnection([&stoppedCalls](ENetworkStatus) { ++stoppedCalls; });
  // Stopped before a single frame has run, so the check never gets as far as its callback.
  Network::StopCheckConnection();
  EXPECT_FALSE(Network::IsChecking());

  int replacedCalls = 0;
  std::vector<ENetworkStatus> latest;
  Network::CheckConnection([&replacedCalls](ENetworkStatus) { ++replacedCalls; });
  // Starting a second check drops the first, whose callback must then stay silent.
  Network::CheckConnection([&latest](ENetworkStatus s) { latest.push_back(s); });
  ASSERT_TRUE(RunUntil([&] { return !latest.empty(); }));
  // Ten more frames give a callback that should have been dropped the chance to show itself.
  eng::FrameRunner::Run(10);
  EXPECT_EQ(stoppedCalls, 0);
  EXPECT_EQ(replacedCalls, 0);
  EXPECT_EQ(latest, std::vector{ENetworkStatus::Connected});
}

TEST_F(NetworkTest, ACheckStartedFromACallbackRunsToItsEnd) {
  platform::Services::Install(platform::MakeLocalServices({.network = {.online = true}}));
  std::vector<ENetworkStatus> reported;
  Network::CheckConnection([&reported](ENetworkStatus first) {
    reported.push_back(first);
    // Starts while the first check is still inside its callback. If the first let go of the kept
    // handle only after the callback, it would let go of the second check instead.
    Network::CheckConnection([&reported](ENetworkStatus second) { reported.push_back(second); });
  });
  ASSERT_TRUE(RunUntil([&] { return reported.size() == 2; }));
  EXPECT_EQ(reported, (std::vector{ENetworkStatus::Connected, ENetworkStatus::Connected}));
}

TEST_F(NetworkTest, AResponseTypeOutOfRangeIsLoggedAfterTheRequestAndNotReported) {
  TestHttpServer server(TestHttpServer::Mode::Answer, TestHttpServer::Reply(204, "No Content", ""));
  eng::LogCapture log;
  bool reported = false;
  // No callback is expected, so the routine's own handle is the only sign that the check has
  // ended.
  auto check = eng::Engine::Get().Routines().Start(
      Network::Check(server.Url("/generate_204"), ENetworkResponseType(7), 204, {}, [&reported](ENetworkStatus) { reported = true; }));
  ASSERT_TRUE(RunUntil([&] { return check.IsDone(); }));
  EXPECT_FALSE(reported);
  // The type is looked at only once the answer is in, so the server still sees one request.
  EXPECT_EQ(server.Seen().size(), 1u);
  EXPECT_TRUE(log.Contains("Network check: response type 7 is out of range"));
}

}  // namespace
