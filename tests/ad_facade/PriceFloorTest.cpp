// The price floors: choosing the configuration by country, reading it from a remote JSON text
// with faults named by field, building the floors only once the remote configuration and the
// country are known, the load passes and their cache targets, and which ad a show takes.
#include "AdFacadeFixture.h"
#include "engine/core/Time.h"
#include "monetization/scripts/SuperAdsScript.h"

namespace adtest {
namespace {

using Vantor::LocationSystem;

// Two floors for Vietnam and Thailand, one for every other country.
constexpr const char* kRemoteFloors = R"({"scriptDataCountrys": [
  {"country": ["vn", "th"], "loadDurationTime": 5, "intervalTime": 30, "floors": [
    {"floorIndex": 0, "cache": 1, "units": [{"network": 1, "id": "vn-high"}]},
    {"floorIndex": 1, "cache": 1, "units": [{"network": 0, "id": "vn-low"}]}]}],
  "scriptDataAllCountry": {"floors": [{"floorIndex": 0, "cache": 1, "units": [{"network": 1, "id": "all-only"}]}]}})";

class PriceFloorTest : public AdFacadeTest {
 protected:
  // The country lookup answers `country` through the location stand-in.
  void CountryIs(const std::string& country) {
    // Forgets the earlier lookup, so a test can move the player from one country to the next.
    LocationSystem::Reset();
    // The bundle starts as the installed services and has only its location replaced, so the other
    // fakes stay in use.
    platform::Services bundle = platform::Services::Current();
    bundle.location = platform::MakeLocalServices({.network = {.online = true}, .location = {.country = country}}).location;
    platform::Services::Install(bundle);
    LocationSystem::settings.firstWaitSeconds = 0.05f;
    LocationSystem::GetLocation();
    // Gives the lookup up to 200 frames. A failed ASSERT here leaves just this helper; the calling
    // test goes on.
    ASSERT_TRUE(eng::FrameRunner::RunUntil([] { return !LocationSystem::IsRunning(); }, 200));
    ASSERT_TRUE(LocationSystem::IsGetLocationSuccess());
  }

  // Each call makes a new unit with the id "fallback" and points the member at it. After several
  // calls use `fallback`, since ById would return the first one made.
  std::shared_ptr<SuperAdsScriptRewarded> RewardedScript(SuperAdDataByCountry authored = {}) {
    auto script = std::make_shared<SuperAdsScriptRewarded>();
    script->SetRemoteConfigScript(&remoteFloors);
    script->SetDataByCountry(std::move(authored));
    fallback = units.Make(EAdNetwork::Admob, EAdUnitType::Rewarded, "fallback");
    script->SetFallbackAdUnit(fallback);
    return script;
  }

  // The id of each floor's first unit, in floor order.
  template <class Script>
  static std::vector<std::string> FloorIds(const Script& script) {
    std::vector<std::string> ids;
    for (const auto& floor : script.Floors()) ids.push_back(floor->Units().front()->Id());
    return ids;
  }

  Vantor::Scriptable::StringVariable remoteFloors{"remoteFloors"};
  std::shared_ptr<FakeAdUnit> fallback;
};

SuperAdDataByCountry ExampleData() {
  SuperAdDataByCountry data;
  data.scriptDataCountrys = std::vector<SuperAdsScriptData>{SuperAdsScriptData::DefaultRewarded()};
  data.scriptDataAllCountry.floors = {{0, {{EAdNetwork::Admob, "everywhere"}}, 1}};
  return data;
}

TEST(SuperAdData, TheEntryForACountryIsFoundIgnoringCaseAndEveryOtherCountryGetsTheCommonOne) {
  const SuperAdDataByCountry data = ExampleData();
  // The test compares addresses, so GetMyScriptData has to return a reference into `data` and not
  // a copy.
  const SuperAdsScriptData& listed = data.scriptDataCountrys->front();
  const struct {
    const char* country;
    const SuperAdsScriptData* expected;
  } cases[] = {{"US", &listed}, {"vn", &listed}, {"fr", &data.scriptDataAllCountry}, {"", &data.scriptDataAllCountry}};
  for (const auto& c : cases) EXPECT_EQ(&data.GetMyScriptData(c.country), c.expected) << c.country;

  SuperAdDataByCountry noList;
  noList.scriptDataAllCountry.intervalTime = 7;
  EXPECT_EQ(noList.GetMyScriptData("us").intervalTime, 7);
}

TEST(SuperAdData, AFaultyTextIsRefusedNamingTheFieldAndNeverThrows) {
  const struct {
    const char* text;
    const char* fault;  // a fragment of the error
  } cases[] = {
      {"{\"floors\": [", "line 1"},
      {"[]", "expected an object"},
      {R"({"scriptDataCountrys": {}})", "scriptDataCountrys: expected an array"},
      {R"({"scriptDataAllCountry": {"floors": [{"units": [{"network": 7, "id": "x"}]}]}})",
       "scriptDataAllCountry.floors[0].units[0].network: expected 0 (Applovin), 1 (Admob) or 2 (Fairbid), got 7"},
      {R"({"scriptDataAllCountry": {"loadDurationTime": "10"}})", "scriptDataAllCountry.loadDurationTime"},
      {R"({"scriptDataCountrys": [{"country": ["us", 4]}]})", "scriptDataCountrys[0].country[1]"},
      {R"({"scriptDataAllCountry": {"floors": [{"cache": -1}]}})", "scriptDataAllCountry.floors[0].cache"},
  };
  // Indexes in the error count from 0, so in ["us", 4] the wrong value is country[1]. The quoted
  // "10" is refused too: text is not converted to a number.
  for (const auto& c : cases) {
    const SuperAdDataRead read = ParseSuperAdData(c.text);
    EXPECT_FALSE(read.data) << c.text;
    EXPECT_NE(read.error.find(c.fault), std::string::npos) << c.text << " -> " << read.error;
  }
  // Guards against a parser that refuses everything. TH matches the listed "th" whatever its case,
  // and that entry has two floors.
  const SuperAdDataRead good = ParseSuperAdData(kRemoteFloors);
  ASSERT_TRUE(good.data) << good.error;
  EXPECT_EQ(good.data->GetMyScriptData("TH").floors.size(), 2u);
}

struct RemoteCase {
  const char* name;
  const char* remote;
  const char* country;
  std::vector<std::string> floorIds;
  bool faultLogged;
};

// The malformed text expects no floors at all, not the authored ones; those are used when the
// remote text is empty. There "us" finds the listed default entry, whose four floors give the four
// ids.
TEST_F(PriceFloorTest, TheFloorsComeFromTheRemoteTextForThePlayersCountry) {
  const RemoteCase cases[] = {
      {"a country with floors", kRemoteFloors, "VN", {"vn-high", "vn-low"}, false},
      {"a country without an entry", kRemoteFloors, "FR", {"all-only"}, false},
      {"a malformed remote text", R"({"scriptDataCountrys": [{"floors": 3}]})", "VN", {}, true},
      {"no remote text: the authored floors", "", "us", {"0000000000000b01", "placeholder-admob/2000000001",
                                                          "0000000000000b01", "2000001"}, false},
  };
  for (const RemoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    remoteFloors.SetValue(c.remote);
    auto script = RewardedScript(ExampleData());
    // Init runs before the country or the remote configuration is known, and building waits for
    // both. The country comes first here, so the check two frames after it shows that it is not
    // enough alone.
    script->Init(10);
    CountryIs(c.country);
    eng::LogCapture log;
    Frames(2);
    EXPECT_TRUE(script->Floors().empty()) << "no floors before the remote configuration is fetched";
    Vantor::Static::IsRemoteConfigFetch = true;
    Frames(2);
    EXPECT_EQ(FloorIds(*script), c.floorIds);
    EXPECT_EQ(log.ContainsFragment("remote floors unreadable"), c.faultLogged);
    EXPECT_TRUE(log.ContainsFragment(std::string("Super-Ads-Script Rewarded: ")) || c.faultLogged);
    // The flag is shared state: left true, it would let the next round's script build its floors
    // before the check that they are still empty.
    Vantor::Static::IsRemoteConfigFetch = false;
  }
}

TEST_F(PriceFloorTest, OfflineTheFloorsAreNeverBuiltAndTheFallbackServesAndReloadsAfterItsClose) {
  remoteFloors.SetValue(kRemoteFloors);
  auto script = RewardedScript();
  script->Init(10);
  EXPECT_EQ(fallback->loads, 1) << "the reload check keeps the fallback loaded";
  fallback->AnswerLoad(true);
  // Twelve times the 10 passed to Init. The load count of 2 at the end covers this stretch too, so
  // a ready fallback is not loaded again.
  Seconds(120);
  EXPECT_TRUE(script->Floors().empty());
  ASSERT_TRUE(script->IsAdsReady());

  int claims = 0, fails = 0;
  // The script takes the fail callback before the claim, the reverse of
  // Advertising::ShowRewardedAd; both are plain callbacks without arguments, so a swap would still
  // compile.
  script->Show({}, [&] { ++fails; }, [&] { ++claims; }, 0, "shop");
  Frames(1);
  EXPECT_EQ(fallback->shows, 1);
  fallback->Close(true);
  Frames(1);
  EXPECT_EQ(claims, 1);
  EXPECT_EQ(fails, 0);
  EXPECT_EQ(fallback->loads, 2) << "reloaded after its close";
}

TEST_F(PriceFloorTest, AFloorStopsLoadingAtItsCacheTargetAndRetriesAFailingUnitOnlyUntilThePassEnds) {
  SuperAdsFloorData data{0, {{EAdNetwork::Admob, "a"}, {EAdNetwork::Applovin, "b"}, {EAdNetwork::Admob, "c"}}, 2};
  auto floor = std::make_shared<SuperAdsFloorRewarded>();
  floor->SetData(data).SetAdUnitType(EAdUnitType::Rewarded);
  // Init makes the units through the maker, which is why ById can find them below.
  ASSERT_TRUE(floor->Init());
  FakeAdUnit& a = *units.ById("a");
  FakeAdUnit& b = *units.ById("b");
  FakeAdUnit& c = *units.ById("c");

  floor->LoadAdsInDuration(5);
  EXPECT_EQ(a.loads + b.loads + c.loads, 3) << "every unit asked at once";
  // The failure leads to another load at once, taking a to 2 loads; b and c stay at 1, which gives
  // the total of 4 checked below.
  a.AnswerLoad(false);
  EXPECT_EQ(a.loads, 2) << "a failure is retried while the pass lasts";
  a.AnswerLoad(true);
  b.AnswerLoad(true);
  ASSERT_TRUE(floor->IsFullCache());
  c.AnswerLoad(false);
  EXPECT_EQ(c.loads, 1) << "a full floor retries nothing";
  floor->LoadAdsInDuration(5);
  EXPECT_EQ(a.loads + b.loads + c.loads, 4) << "a full floor loads nothing";

  // Once the pass's time is up, a failure ends the unit's retries.
  a.ready = b.ready = false;
  floor->LoadAdsInDuration(1);
  // Read after the pass has begun, as the pass may start a load of its own.
  const int loadsInPass = a.loads;
  // Two seconds pass the 1 second limit but not the 5 seconds of the first pass, so the later call
  // must have replaced the earlier deadline.
  Seconds(2);
  a.AnswerLoad(false);
  EXPECT_EQ(a.loads, loadsInPass);
}

TEST_F(PriceFloorTest, AShowTakesTheBestReadyFloorThenTheFallbackAndAlwaysAnswers) {
  remoteFloors.SetValue(R"({"scriptDataAllCountry": {"intervalTime": 600, "floors": [
      {"floorIndex": 0, "cache": 1, "units": [{"network": 1, "id": "f0"}]},
      {"floorIndex": 1, "cache": 1, "units": [{"network": 1, "id": "f1"}]},
      {"floorIndex": 2, "cache": 1, "units": [{"network": 0, "id": "f2"}]}]}})");
  auto script = RewardedScript();
  script->Init(600);
  CountryIs("de");
  Vantor::Static::IsRemoteConfigFetch = true;
  Frames(2);
  ASSERT_EQ(script->Floors().size(), 3u);
  FakeAdUnit& f1 = *units.ById("f1");
  FakeAdUnit& f2 = *units.ById("f2");

  // The worse floor answers first, so choosing by load order would fail the test. f0 is never
  // answered and stays unready.
  f2.AnswerLoad(true);
  f1.AnswerLoad(true);
  int claims = 0, fails = 0;
  script->Show({}, [&] { ++fails; }, [&] { ++claims; }, 0, "booster_addtube");
  Frames(1);
  EXPECT_EQ(f1.shows, 1) << "the better floor's ad";
  EXPECT_EQ(f2.shows, 0);
  EXPECT_EQ(f1.placements.back(), "booster_addtube");
  f1.Close(false);
  Frames(1);
  EXPECT_EQ(fails, 1);

  fallback->AnswerLoad(true);
  // f1 lost its ready flag when it was shown, so this leaves no floor with an ad.
  f2.ready = false;
  script->Show({}, [&] { ++fails; }, [&] { ++claims; }, 0, "p");
  Frames(1);
  EXPECT_EQ(fallback->shows, 1) << "no floor ready: the fallback";
  fallback->Close(true);
  Frames(1);
  EXPECT_EQ(claims, 1);

  // Ready when asked, gone by the end of the delay: the caller still hears, once.
  fallback->ready = true;
  script->Show({}, [&] { ++fails; }, [&] { ++claims; }, 1.0f, "p");
  fallback->ready = false;
  // Two seconds cover the 1 second delay and a close a frame later. fails goes from 1 to 2, and
  // claims keeps the 1 from the fallback's earlier reward.
  Seconds(2);
  EXPECT_EQ(fails, 2);
  EXPECT_EQ(claims, 1);
}

}  // namespace
}  // namespace adtest
