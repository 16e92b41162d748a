#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "ServicesFixture.h"
#include "platform/local/LocalAdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Web.h"
#include "platform/Haptics.h"
#include "platform/LocalServices.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestHttpServer.h"

using namespace std::chrono_literals;
using platform::LocalDeviceInfo;
using platform::Services;
using testing_services::ServicesTest;

namespace {

using ScopedEnv = test::ScopedEnvironment;

// Drains the main-thread queue, as the frame loop would, until `done` holds (bounded).
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = 5s) {
  // A steady clock keeps the limit unaffected by changes to the system time. The short sleep
  // leaves other threads time to post their results, and the condition is asked once more at the
  // end, so one that became true in the last drain still counts.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    eng::MainThread::Drain();
    std::this_thread::sleep_for(2ms);
  }
  return done();
}

TEST_F(ServicesTest, AServiceLeftOutOfABundleIsALocalStandInAndResetPutsThemAllBack) {
  auto haptics = fakes().haptics;
  // Only haptics is named; the members left out of the bundle are filled with local versions,
  // which the casts below confirm.
  Services::Install({.haptics = haptics});
  EXPECT_EQ(Services::Current().haptics, haptics);
  EXPECT_NE(dynamic_cast<platform::LocalAdNetwork*>(Services::Current().admob.get()), nullptr);
  EXPECT_NE(dynamic_cast<platform::LocalClipboard*>(Services::Current().clipboard.get()), nullptr);

  platform::ResetServices();
  EXPECT_NE(dynamic_cast<platform::LocalHaptics*>(Services::Current().haptics.get()), nullptr);
}

TEST_F(ServicesTest, AServiceThatReplacesTheBundleFromItsOwnCallbackIsNotDestroyedUnderIt) {
  auto review = std::make_shared<doubles::FakeReview>();
  review->autoComplete = platform::ReviewResult::Completed;  // answers inside the call
  Services::Install({.review = review});
  // A weak pointer observes the object without keeping it alive, so expired() tells exactly when
  // the last owner let go.
  std::weak_ptr<doubles::FakeReview> watch = review;
  review.reset();  // the bundle is now the only owner
  int answers = 0;
  // This copy is what the test depends on. The callback resets the services while RequestReview is
  // still running, which drops the bundle's reference; with no second owner the object would be
  // destroyed in the middle of its own call.
  auto current = Services::Current().review;
  current->RequestReview([&answers](platform::ReviewResult) {
    platform::ResetServices();
    ++answers;
  });
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(watch.expired()) << "kept alive by the caller's copy";
  current.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(ServicesTest, HapticsForwardsPulsesAndIgnoresEmptyOnes) {
  int heard = 0;
  platform::Haptics::SetListener([&heard](int) { ++heard; });
  platform::Haptics::Init();
  EXPECT_TRUE(platform::Haptics::IsInitialized());
  // Of the four values, 0 and -5 must reach neither the device nor the listener, leaving the
  // pulses 50 and 100 and a heard count of 2.
  for (int ms : {platform::Haptics::kShortPulseMs, 0, -5, platform::Haptics::kLongPulseMs}) platform::Haptics::Vibrate(ms);
  EXPECT_EQ(fakes().haptics->pulses, (std::vector<int>{50, 100}));
  EXPECT_EQ(heard, 2);
  // The listener refers to the local counter and is held statically, so it has to be removed
  // before the test returns.
  platform::Haptics::SetListener(nullptr);
}

TEST_F(ServicesTest, TheUrlStandInLogsAndStartsTheBrowserOnlyWhenAllowed) {
  // A stand-in xdg-open first on the path: it records the address it was given.
  const auto bin = dataDir_ / "bin";
  std::filesystem::create_directories(bin);
  const auto marker = dataDir_ / "opened.txt";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << marker.string() << "'\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  ScopedEnv path("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str());
  // The & and the $(...) would be acted on by a shell: the address would be cut at the & and the
  // command inside the brackets run. Receiving the text unchanged shows that it travelled as a
  // plain argument.
  const std::string url = "https://example.com/page?a=1&b=$(touch nope)";

  eng::LogCapture log;
  EXPECT_FALSE(platform::LocalUrlOpener(false).Open(url));
  EXPECT_TRUE(log.Contains("Open URL: " + url + " (no browser in this run)"));
  // Permission to start a browser does not extend to other schemes; a file address is still
  // refused.
  EXPECT_FALSE(platform::LocalUrlOpener(true).Open("file:///etc/passwd"));
  EXPECT_TRUE(log.ContainsFragment("not a web address"));
  // A browser started by mistake would write the marker a little later, so checking at once could
  // miss it.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(std::filesystem::exists(marker));

  EXPECT_TRUE(platform::LocalUrlOpener(true).Open(url));
  // The shell creates the output file before printf fills it, so existence alone could lead to
  // reading an empty file.
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0; }));
  std::string received;
  std::getline(std::ifstream(marker), received);
  EXPECT_EQ(received, url) << "passed as one argument, never read by a shell";
}

TEST_F(ServicesTest, DeviceFiguresAreRealAndTheInstallIdStaysAcrossRestarts) {
  LocalDeviceInfo device(0);
  EXPECT_GT(device.MemoryMegabytes(), 0);
  EXPECT_FALSE(device.ProcessorType().empty());
  const auto storage = device.Storage();
  ASSERT_TRUE(storage);
  EXPECT_GT(storage->CapacityBytes(), 0u);

  const std::string id = device.InstallId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(LocalDeviceInfo(0).InstallId(), id);
  // Closing and reopening the store on the same directory stands for a restart: the id must be
  // read back from disk instead of from memory.
  eng::Settings::Close();
  eng::Settings::Open(dataDir_);
  EXPECT_EQ(LocalDeviceInfo(0).InstallId(), id) << "kept in the settings store";
  eng::Settings::DeleteKey(LocalDeviceInfo::kInstallIdKey);
  EXPECT_NE(LocalDeviceInfo(0).InstallId(), id) << "a new install gets a new id";
}

TEST_F(ServicesTest, LanguageAndLocaleFollowTheEnvironment) {
  // LC_ALL wins over LANG, but an empty LC_ALL counts as unset. Encoding and modifier are cut off,
  // so "de_DE.UTF-8@euro" gives the locale de_DE and the language de. With "C" or nothing at all
  // the locale is empty and the language falls back to en.
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* locale;
    const char* language;
  } cases[] = {
      {nullptr, "ru_RU.UTF-8", "ru_RU", "ru"},     {"de_DE.UTF-8@euro", "ru_RU.UTF-8", "de_DE", "de"},
      {nullptr, "C", "", "en"},                    {nullptr, nullptr, "", "en"},
      {nullptr, "pt_BR", "pt_BR", "pt"},           {"", "vi_VN.UTF-8", "vi_VN", "vi"},
  };
  // Cleared for the whole test, because a value inherited from the machine could otherwise take
  // precedence over LANG.
  ScopedEnv messages("LC_MESSAGES", nullptr);
  for (auto c : cases) {
    ScopedEnv all("LC_ALL", c.lcAll);
    ScopedEnv lang("LANG", c.lang);
    LocalDeviceInfo device(0);
    EXPECT_EQ(device.Locale(), c.locale) << (c.lang ? c.lang : "(none)");
    EXPECT_EQ(device.SystemLanguage(), c.language) << (c.lang ? c.lang : "(none)");
  }
}

TEST_F(ServicesTest, WithoutConfigurationTheNetworkIsOfflineAndTheCountryUnknown) {
  platform::LocalNetworkCheck network("");
  std::optional<platform::NetworkStatus> status;
  // The queue is not pumped before the check, so with no address configured the answer must come
  // within this call.
  network.Probe([&status](platform::NetworkStatus s) { status = s; });
  EXPECT_EQ(status, platform::NetworkStatus::NoDnsConnection);
  EXPECT_EQ(network.CurrentReachability(), platform::Reachability::NotReachable);

  // The outer optional tells whether the callback ran, the inner one whether it brought a country.
  // A single optional could not tell "no answer yet" from "unknown".
  std::optional<std::optional<std::string>> country;
  platform::LocalLocation("", "").LookupCountry([&country](std::optional<std::string> c) { country = c; });
  ASSERT_TRUE(country);
  EXPECT_FALSE(*country);
  // A configured country is answered directly, without a lookup, and in lower case.
  platform::LocalLocation("VN", "").LookupCountry([&country](std::optional<std::string> c) { country = c; });
  EXPECT_EQ(*country, "vn");
  EXPECT_EQ(eng::MainThread::Pending(), 0u) << "no request was made";
}

TEST_F(ServicesTest, GeolocationAnswersAreReadForTheirCountryField) {
  struct Case {
    const char* json;
    std::optional<std::string> country;
  } cases[] = {
      {R"({"country":"VN","city":"x"})", "vn"}, {R"({"country":""})", std::nullopt}, {R"({"country":7})", std::nullopt},
      {R"({"city":"x"})", std::nullopt},         {"not json", std::nullopt},          {"[1,2]", std::nullopt},
      // Only a two-letter code is a country, as the game's own lookup reads it.
      {R"({"country":"United States"})", std::nullopt}, {R"({"country":"VNM"})", std::nullopt},
      {R"({"country":"V1"})", std::nullopt},            {R"({"country":"\u00e9"})", std::nullopt},
      {R"({"country":1e400})", std::nullopt},
  };
  for (auto c : cases) EXPECT_EQ(platform::LocalLocation::ParseCountry(c.json), c.country) << c.json;
}

TEST_F(ServicesTest, AConfiguredProbeAndLookupAskTheirServers) {
  using test::TestHttpServer;
  // An empty 204 means a working connection. A 200 with a page suggests that a login portal
  // answered in place of the server, and a 503 counts as no connection.
  struct Case {
    std::string reply;
    platform::NetworkStatus status;
  } cases[] = {
      {TestHttpServer::Reply(204, "No Content", ""), platform::NetworkStatus::Connected},
      {TestHttpServer::Reply(200, "OK", "<html>login</html>"), platform::NetworkStatus::WalledGarden},
      {TestHttpServer::Reply(503, "Unavailable", ""), platform::NetworkStatus::NoDnsConnection},
  };
  for (const auto& c : cases) {
    TestHttpServer server(TestHttpServer::Mode::Answer, c.reply);
    platform::LocalNetworkCheck network(server.Url("/probe"));
    std::optional<platform::NetworkStatus> status;
    network.Probe([&status](platform::NetworkStatus s) { status = s; });
    ASSERT_TRUE(PumpUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, c.status);
    // The stored reachability follows the last probe: reachable after the 204, not reachable after
    // the other two replies.
    EXPECT_EQ(network.CurrentReachability() != platform::Reachability::NotReachable,
              c.status == platform::NetworkStatus::Connected);
  }

  TestHttpServer geo(TestHttpServer::Mode::Answer, TestHttpServer::Reply(200, "OK", R"({"country":"DE"})"));
  std::optional<std::optional<std::string>> country;
  // The LocalLocation is a temporary that is gone at the end of this statement, before the answer
  // is pumped, so the pending lookup must not depend on it.
  platform::LocalLocation("", geo.Url("/json")).LookupCountry([&country](std::optional<std::string> c) { country = c; });
  ASSERT_TRUE(PumpUntil([&] { return country.has_value(); }));
  EXPECT_EQ(*country, "de");
  // Shuts the web layer down while the server and the variable captured by the callback still
  // exist.
  eng::Web::Shutdown();
}

}  // namespace
