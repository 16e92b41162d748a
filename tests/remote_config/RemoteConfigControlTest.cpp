// The game's nine remote keys through the stand-in: from a template file and from a local HTTP
// server, with fetches that fail, are slow, or hold one bad value; cached values at start.
#include <gtest/gtest.h>

#include "RemoteFixture.h"
#include "engine/core/Log.h"

namespace remote_tests {
namespace {

using nTracker::RemoteConfigControl;
using platform::LocalRemoteConfigOptions;

// The values differ from the defaults the tests check, such as 4 against 6 for
// minLevelShowForceAds, so a fallback cannot pass for a server value. The keys levelShowAdsPlus
// and timeReloadBannerAdmob are left out on purpose, to show what an absent key answers.
const std::string kGoodTemplate = Template({
    {"interstitialAds_Interval", "45", "NUMBER"},
    {"taichi_Threshold", "0.25", "NUMBER"},
    {"levelRateData", "2|5|9", "STRING"},
    {"minLevelShowForceAds", "4", "NUMBER"},
    {"id_Admob_Bidding", " a1 | b2 |", "STRING"},
    {"startTheme", "theme_night", "STRING"},
});

class ControlTest : public RemoteTest {
 protected:
  // Starts a control with the backend ready and runs until its fetch is done.
  bool FetchOnce(RemoteConfigControl& control) {
    bool done = false;
    // The callback is set before Start so that no answer can be missed. It is called after a
    // failed fetch too, so a true return means the fetch is over; whether it brought values is in
    // isDataFetched.
    control.OnFetchDone = [&done] { done = true; };
    Vantor::Static::IsFirebaseReady = true;
    control.Start();
    return RunUntil([&done] { return done; });
  }
};

TEST_F(ControlTest, ATemplateFileFeedsTheKeysTheListsAndTheCache) {
  Use({.templateFile = folder_.Write("remote.json", kGoodTemplate).string()});
  RemoteConfigControl control;
  ASSERT_TRUE(FetchOnce(control));

  EXPECT_TRUE(control.isDataFetched);
  EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 45);
  EXPECT_FLOAT_EQ(RemoteConfigControl::taichi_Threshold, 0.25f);
  EXPECT_EQ(RemoteConfigControl::minLevelShowForceAds, 4);
  EXPECT_EQ(RemoteConfigControl::levelShowAdsPlus, 3) << "a key the server leaves out answers its default";
  EXPECT_EQ(RemoteConfigControl::startTheme, "theme_night");
  // The lists are derived from the fetched text, not fetched themselves: "2|5|9" is split into
  // three numbers. In the line below, " a1 | b2 |" loses its spaces, and the closing bar adds an
  // empty third piece.
  EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(RemoteConfigControl::idsAdmobBidding, (std::vector<std::string>{"a1", "b2", ""}));
  EXPECT_EQ(eng::Settings::GetInt("minLevelShowForceAds"), 4);
  EXPECT_FLOAT_EQ(eng::Settings::GetFloat("taichi_Threshold"), 0.25f);
  EXPECT_EQ(eng::Settings::GetString("levelRateData"), "2|5|9");
  // The cache takes the default of a key the server left out as well: 120 is stored although the
  // template has no such key.
  EXPECT_EQ(eng::Settings::GetInt("timeReloadBannerAdmob"), 120);
}

TEST_F(ControlTest, TheDefaultsAreRegisteredWithTheServiceBeforeTheFetch) {
  // An empty parameter object is a valid template, so the fetch succeeds without bringing a value.
  // What the service answers afterwards can then come only from the defaults the control
  // registered.
  auto remote = Use({.templateFile = folder_.Write("remote.json", R"({"parameters": {}})").string()});
  RemoteConfigControl control;
  ASSERT_TRUE(FetchOnce(control));
  const auto value = remote->Value("levelRateData");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->text, "3|8|15");
  EXPECT_EQ(value->source, platform::RemoteValueSource::Default);
  EXPECT_EQ(remote->Value("taichi_Threshold")->text, "0.01");
  EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{3, 8, 15}));
}

TEST_F(ControlTest, AGoodFetchFromALocalServer) {
  TemplateServer server;
  server.SetBody(kGoodTemplate);
  Use({.url = server.Url()});
  RemoteConfigControl control;
  ASSERT_TRUE(FetchOnce(control));
  EXPECT_TRUE(control.isDataFetched);
  EXPECT_EQ(RemoteConfigControl::minLevelShowForceAds, 4);
  // GetData counts only what the server sent. For levelShowAdsPlus the service has a registered
  // default, yet the caller's own fallback is returned.
  EXPECT_EQ(RemoteConfigControl::GetData("startTheme", "x"), "theme_night");
  EXPECT_EQ(RemoteConfigControl::GetData("level_pool", ""), "") << "absent: the caller's default";
  EXPECT_EQ(RemoteConfigControl::GetData("levelShowAdsPlus", "fallback"), "fallback") << "only an in-app default";
}

// What a failed fetch leaves: the values before it, nothing read, and the callback still made.
TEST_F(ControlTest, AFailingFetchKeepsTheValuesAndStillReportsDone) {
  TemplateServer server;
  server.SetBody(kGoodTemplate);
  // Only the first row reads from this server. Its body is a good template, so the status alone
  // makes that fetch fail.
  server.status = 500;
  struct Case {
    const char* what;
    LocalRemoteConfigOptions options;
  };
  // The rows fail at different points: in the answer, in the connection, by the failure share
  // despite a good file, in reading the file, in its form, and for want of any source. The control
  // must end in the same state after each.
  const Case cases[] = {
      {"server error", {.url = server.Url()}},
      {"nothing listening", {.url = "http://127.0.0.1:1/template"}},
      {"failure share 1", {.templateFile = folder_.Write("remote.json", kGoodTemplate).string(), .failureRate = 1}},
      {"missing template file", {.templateFile = (folder_ / "absent.json").string()}},
      {"template not in the form", {.templateFile = folder_.Write("bad.json", R"({"parameters": []})").string()}},
      {"no source at all", {}},
  };
  for (const Case& c : cases) {
    // The values are static and SetUp runs once for the whole table, so each row has to put them
    // back itself.
    RemoteConfigControl::ResetToDefaults();
    Use(c.options);
    eng::LogCapture log;
    RemoteConfigControl control;
    ASSERT_TRUE(FetchOnce(control)) << c.what;
    EXPECT_FALSE(control.isDataFetched) << c.what;
    EXPECT_EQ(RemoteConfigControl::minLevelShowForceAds, 6) << c.what;
    EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{3, 8, 15})) << c.what << ": built from the start's values";
    EXPECT_TRUE(log.Contains("Fetch encountered an error.")) << c.what;
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason")) << c.what;
    // Nothing may be cached after a failure, or the next start would take values no server sent.
    // The settings stay open across the rows, so a write by an earlier row would show here too.
    EXPECT_FALSE(eng::Settings::HasKey("minLevelShowForceAds")) << c.what;
  }
}

TEST_F(ControlTest, OneBadValueSkipsOnlyItsKey) {
  TemplateServer server;
  // The two bad values are sent as STRING so that the template reader lets them through and the
  // control's own parsing has to refuse them. As NUMBER they would be skipped earlier and look
  // like absent keys.
  server.SetBody(Template({
      {"interstitialAds_Interval", "50", "NUMBER"},
      {"minLevelShowForceAds", "four", "STRING"},
      {"taichi_Threshold", "lots", "STRING"},
      {"timeReloadBannerAdmob", "90", "NUMBER"},
  }));
  Use({.url = server.Url()});
  eng::LogCapture log;
  RemoteConfigControl control;
  ASSERT_TRUE(FetchOnce(control));
  // The fetch itself counts as good; a value that does not read costs its own key and leaves that
  // key at its default.
  EXPECT_TRUE(control.isDataFetched);
  EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 50);
  EXPECT_EQ(RemoteConfigControl::minLevelShowForceAds, 6);
  EXPECT_FLOAT_EQ(RemoteConfigControl::taichi_Threshold, 0.01f);
  EXPECT_EQ(RemoteConfigControl::timeReloadBannerAdmob, 90) << "the keys after the bad one are still read";
  EXPECT_EQ(eng::Settings::GetInt("timeReloadBannerAdmob"), 90) << "and cached";
  EXPECT_TRUE(log.ContainsFragment("minLevelShowForceAds: expected a whole number, got \"four\""));
  EXPECT_TRUE(log.ContainsFragment("taichi_Threshold: expected a real number, got \"lots\""));
}

TEST_F(ControlTest, CachedValuesAnswerFromTheStartWhileASlowFetchTravels) {
  // The cache is filled before the control starts, with values that differ from both the defaults
  // and the template: 9 against 6 and 4. Each check below can therefore tell which source
  // answered.
  eng::Settings::SetInt("minLevelShowForceAds", 9);
  eng::Settings::SetString("levelRateData", "4|7");
  TemplateServer server;
  server.SetBody(kGoodTemplate);
  // The delay keeps the fetch travelling long enough for the checks on the pending state.
  server.delayMs = 300;
  Use({.url = server.Url()});
  RemoteConfigControl control;
  bool done = false;
  control.OnFetchDone = [&done] { done = true; };
  Vantor::Static::IsFirebaseReady = true;
  control.Start();
  // Checked before any frame has run: Start itself loads the cached values and builds the list
  // from "4|7".
  EXPECT_EQ(RemoteConfigControl::minLevelShowForceAds, 9);
  EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{4, 7}));
  eng::FrameRunner::Run(3);
  EXPECT_FALSE(done);
  EXPECT_EQ(platform::Services::Current().remoteConfig->LastFetch().status, platform::FetchStatus::Pending);
  ASSERT_TRUE(RunUntil([&done] { return done; }));
  // The server's 4 replaces the cached 9 once the fetch is done.
  EXPECT_EQ(RemoteConfigControl::minLevelShowForceAds, 4);
}

TEST_F(ControlTest, AServerSlowerThanTheTimeoutIsAFailedFetch) {
  TemplateServer server;
  server.SetBody(kGoodTemplate);
  server.delayMs = 600;
  // The server waits 600 ms and the fetch gives up after 100, so the good template never counts
  // and the default 6 stays.
  Use({.url = server.Url(), .timeout = std::chrono::milliseconds(100)});
  RemoteConfigControl control;
  ASSERT_TRUE(FetchOnce(control));
  EXPECT_FALSE(control.isDataFetched);
  EXPECT_EQ(RemoteConfigControl::minLevelShowForceAds, 6);
}

TEST_F(ControlTest, TheLatencyHoldsTheAnswerBack) {
  Use({.templateFile = folder_.Write("remote.json", kGoodTemplate).string(), .latency = std::chrono::milliseconds(150)});
  RemoteConfigControl control;
  bool done = false;
  control.OnFetchDone = [&done] { done = true; };
  Vantor::Static::IsFirebaseReady = true;
  // Taken before Start, so the measured time covers the whole wait. Only the lower bound is
  // checked; the upper one is the time limit of RunUntil, which keeps a slow machine from failing
  // the test.
  const auto start = std::chrono::steady_clock::now();
  control.Start();
  ASSERT_TRUE(RunUntil([&done] { return done; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_TRUE(control.isDataFetched);
}

TEST_F(ControlTest, NothingIsAskedBeforeTheBackendIsReady) {
  auto remote = Use({.templateFile = folder_.Write("remote.json", kGoodTemplate).string()});
  RemoteConfigControl control;
  control.Start();
  eng::FrameRunner::Run(5);
  // Static means that the service has neither a server value nor a default for the key, so the
  // control has not touched the service yet.
  EXPECT_EQ(remote->Value("levelRateData")->source, platform::RemoteValueSource::Static) << "no default registered yet";
  EXPECT_EQ(RemoteConfigControl::minLevelShowForceAds, 6);
  Vantor::Static::IsFirebaseReady = true;
  // Waits for isDataFetched and not for the done callback, so only a successful fetch ends it.
  ASSERT_TRUE(RunUntil([&control] { return control.isDataFetched; }));
}

// One bad piece discards the whole list, not just itself: "1|x|2" gives 3, 8, 15 and not 1, 2. An
// empty piece counts as bad, so a closing bar is enough, and so does a number beyond int. Spaces
// around a piece are allowed.
TEST(RateLevels, FallBackTo3_8_15OnAnyPieceThatIsNotAWholeNumber) {
  const struct {
    const char* text;
    std::vector<int> levels;
  } cases[] = {
      {"3|8|15", {3, 8, 15}}, {"1|2", {1, 2}},        {"7", {7}},
      {"", {3, 8, 15}},       {"1||2", {3, 8, 15}},   {"1|x|2", {3, 8, 15}},
      {"1|2|", {3, 8, 15}},   {" 1 | 2", {1, 2}},   {"99999999999", {3, 8, 15}},
  };
  for (const auto& c : cases) {
    RemoteConfigControl::levelRateData = c.text;
    RemoteConfigControl::ParseData();
    EXPECT_EQ(RemoteConfigControl::rateLevels, c.levels) << '"' << c.text << '"';
  }
  // This test has no fixture to clean up after it, so the static values are put back by hand.
  RemoteConfigControl::ResetToDefaults();
}

// Unlike the rate levels, an empty piece is kept here: "|" gives two empty ids, while an empty
// text gives no id at all. Spaces go from inside a piece as well, so "a b" becomes "ab".
TEST(BiddingIds, LoseTheirSpacesAndKeepEmptyPieces) {
  const struct {
    const char* text;
    std::vector<std::string> ids;
  } cases[] = {
      {"", {}},
      {"abc", {"abc"}},
      {" a1 | b2 |", {"a1", "b2", ""}},
      {"a b|c", {"ab", "c"}},
      {"|", {"", ""}},
  };
  for (const auto& c : cases) {
    RemoteConfigControl::id_Admob_Bidding = c.text;
    RemoteConfigControl::ParseIdAdmobBidding();
    EXPECT_EQ(RemoteConfigControl::idsAdmobBidding, c.ids) << '"' << c.text << '"';
  }
  RemoteConfigControl::ResetToDefaults();
}

}  // namespace
}  // namespace remote_tests
