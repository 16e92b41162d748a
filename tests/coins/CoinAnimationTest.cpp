// The two ways the counter plays a change: coins flying in, and the number counting over
// frames. The balance is stored at once; the counter trails it and ends on it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <utility>

#include "CoinFixture.h"
#include "engine/core/Engine.h"
#include "ui/coins/EventEarnCoin.h"

using namespace coins_test;

namespace {

TEST_F(CoinFixture, EarnedCoinsAreStoredAtOnceAndTheCounterClimbsByOneShareAsEachCoinLands) {
  auto& coins = BuildCounter(100);
  shownA->SShow();
  coins.FlyCoinVfx(100, {0, 0, 0});
  EXPECT_EQ(PersistentData::Coin().Value(), 200) << "stored before any coin lands";
  EXPECT_EQ(eng::Settings::GetString("Coin", ""), "200");
  EXPECT_EQ(Shown(), "100");
  EXPECT_EQ(coins.FlyingCoinCount(), 20u);

  std::vector<int> shown = RunUntilSettled();
  int previous = 100;
  for (int value : shown) {
    EXPECT_EQ((value - previous) % 5, 0) << "each landing coin adds 5, went " << previous << " -> " << value;
    EXPECT_GE(value, previous) << "earning never counts down";
    previous = value;
  }
  EXPECT_GT(std::set<int>(shown.begin(), shown.end()).size(), 5u) << "the coins land over several frames";
  EXPECT_EQ(Shown(), "200");
  EXPECT_EQ(coins.FlyingCoinCount(), 0u) << "landed coins are destroyed";
  // The longest flight: 0.8 s out, 0.6 s held, 0.7 s in.
  EXPECT_LE(shown.size(), size_t(std::ceil(2.1f * 60)) + 2);
}

TEST_F(CoinFixture, SpentCoinsCountDownOverTwentyFramesShowingHalvesRoundedToEven) {
  auto& coins = BuildCounter(300);
  shownA->SShow();
  coins.AnimateCoinVfx(-250);
  EXPECT_EQ(PersistentData::Coin().Value(), 50) << "stored before the count starts";
  // Each frame takes 12.5 off; the halves round to the even neighbour.
  EXPECT_EQ(Shown(), "288") << "287.5 after the first step";
  const std::vector<int> expected = {275, 262, 250, 238, 225, 212, 200, 188, 175, 162,
                                     150, 138, 125, 112, 100, 88, 75, 62, 50};
  std::vector<int> shown;
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    eng::FrameRunner::Run(1);
    shown.push_back(ShownNumber());
  }
  EXPECT_EQ(shown, expected);
  eng::FrameRunner::Run(3);
  EXPECT_EQ(Shown(), "50");
  EXPECT_FALSE(coins.IsAnimating());
}

// A second change while the first still plays: the counter carries on from the number it shows,
// never leaves the range between the two balances it moves through, and ends on the stored one.
struct Overlap {
  const char* name;
  bool firstFlies;
  int first;
  int framesBetween;
  bool secondFlies;
  int second;
};

void PrintTo(const Overlap& overlap, std::ostream* out) { *out << overlap.name; }

class OverlappingChanges : public CoinFixture, public ::testing::WithParamInterface<Overlap> {};

TEST_P(OverlappingChanges, SettleOnTheStoredBalance) {
  const Overlap& c = GetParam();
  auto& coins = BuildCounter(100);
  shownA->SShow();
  auto play = [&](bool flies, int value) {
    if (flies)
      coins.FlyCoinVfx(value, {1, -2, 0});
    else
      coins.AnimateCoinVfx(value);
  };
  play(c.firstFlies, c.first);
  std::vector<int> shown;
  for (int frame = 0; frame < c.framesBetween; ++frame) {
    eng::FrameRunner::Run(1);
    shown.push_back(ShownNumber());
  }
  ASSERT_TRUE(coins.IsAnimating()) << "the first change is still playing";
  const int shownBefore = ShownNumber();
  play(c.secondFlies, c.second);
  EXPECT_EQ(PersistentData::Coin().Value(), 100 + c.first + c.second);
  // A flight shows nothing until its first coin lands; a count takes its first step at once.
  const int firstStep = c.secondFlies ? 0 : std::abs(c.second) / 20 + 1;
  EXPECT_LE(std::abs(ShownNumber() - shownBefore), firstStep) << "no jump when the second change starts";
  for (int value : RunUntilSettled()) shown.push_back(value);
  // Each change shows some part of itself, from none to all of it.
  const int low = 100 + std::min(c.first, 0) + std::min(c.second, 0);
  const int high = 100 + std::max(c.first, 0) + std::max(c.second, 0);
  for (int value : shown) {
    EXPECT_GE(value, low);
    EXPECT_LE(value, high);
  }
  EXPECT_EQ(ShownNumber(), 100 + c.first + c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Coins, OverlappingChanges,
    ::testing::Values(Overlap{"TwoFlightsOfEarnedCoins", true, 100, 50, true, 100},
                      Overlap{"ACountDuringAFlight", true, 100, 50, false, -60},
                      Overlap{"AFlightDuringACount", false, 200, 8, true, 40},
                      Overlap{"TwoCountsAFewFramesApart", false, -40, 5, false, -40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinFixture, AChangeOfNothingStillAnnouncesStoresAndPlaysInFull) {
  auto& coins = BuildCounter(100);
  shownA->SShow();
  std::vector<nUI::nButtonCoin::EventEarnCoin::EarnType> heard;
  const auto listener = nUI::nButtonCoin::EventEarnCoin::Register([&](auto type) { heard.push_back(type); });
  int writes = 0;
  auto watch = PersistentData::Coin().onValueChange.Connect([&] { ++writes; });

  coins.FlyCoinVfx(0, {0, 0, 0});
  coins.AnimateCoinVfx(0);
  nUI::nButtonCoin::EventEarnCoin::Unregister(listener);
  EXPECT_EQ(heard, (std::vector{nUI::nButtonCoin::EventEarnCoin::EarnType::Earn,
                                nUI::nButtonCoin::EventEarnCoin::EarnType::Earn}));
  EXPECT_EQ(writes, 2) << "the same balance is written, and its listeners hear it";
  EXPECT_EQ(coins.FlyingCoinCount(), 20u) << "twenty coins with nothing to add";
  for (int value : RunUntilSettled()) EXPECT_EQ(value, 100);
}

TEST_F(CoinFixture, ABalanceThatWouldGoBelowNothingStopsAtNothingAndTheCounterEndsThere) {
  auto& coins = BuildCounter(30);
  shownA->SShow();
  coins.AnimateCoinVfx(-50);
  EXPECT_EQ(PersistentData::Coin().Value(), 0);
  EXPECT_EQ(eng::Settings::GetString("Coin", ""), "0");
  for (int value : RunUntilSettled()) EXPECT_GE(value, 0);
  EXPECT_EQ(Shown(), "0");
}

// Where the coins are after the tweens of each frame, before landed ones are freed; one path
// per coin, in the order they were launched.
class CoinTracker {
 public:
  explicit CoinTracker(CoinController& controller) {
    hook_ = eng::Engine::Get().AddHook(eng::LoopPoint::PostLateFrame, [this, &controller] {
      eng::Object& root = controller.GetObject();
      for (size_t i = 0; i < root.ChildCount(); ++i) {
        eng::Object* child = root.Child(i);
        if (child == controller.btnCoin) continue;
        auto path = std::find_if(paths_.begin(), paths_.end(), [child](const auto& p) { return p.first == child; });
        if (path == paths_.end()) path = paths_.insert(paths_.end(), {child, {}});
        path->second.push_back(eng::RequireRect(*child).ScreenPosition());
      }
    });
  }
  ~CoinTracker() { eng::Engine::Get().RemoveHook(hook_); }
  std::vector<std::vector<eng::Vec2>> Paths() const {
    std::vector<std::vector<eng::Vec2>> out;
    for (const auto& [coin, path] : paths_) out.push_back(path);
    return out;
  }

 private:
  int hook_ = 0;
  std::vector<std::pair<const eng::Object*, std::vector<eng::Vec2>>> paths_;
};

float Distance(eng::Vec2 a, eng::Vec2 b) { return (a - b).Length(); }

// From a point of the board (a tube) or of a screen (a button's UIRect::WorldPosition), with the
// camera zooming out for a new level while the coins are in the air.
TEST_F(CoinFixture, CoinsFlyFromAWorldPositionToTheCounterEvenWhileItIsHidden) {
  auto& coins = BuildCounter(100);
  ASSERT_FALSE(CounterVisible()) << "no listed screen shows";
  auto& button = eng::GetWorld().CreateObject("Button", &canvas->GetObject());
  eng::RequireRect(button).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {-300, -600}, {200, 100});
  struct Start {
    const char* what;
    eng::Vec3 world;
    bool zoomMidFlight;
  };
  const Start starts[] = {{"a tube", {2, -3, 0}, false},
                          {"a button", eng::RequireRect(button).WorldPosition(), false},
                          {"a tube, the camera zooming", {-1, 4, 0}, true}};
  const eng::Vec2 counter = eng::RequireRect(*coins.coinTarget).ScreenPosition();
  const float pixelsPerUnit = canvas->Scale();
  int balance = 100;
  for (const Start& from : starts) {
    SCOPED_TRACE(from.what);
    camera->SetOrthographicSize(12);
    const eng::Vec2 start = camera->WorldToScreen(from.world);
    CoinTracker tracker(coins);
    coins.FlyCoinVfx(40, from.world);
    balance += 40;
    if (from.zoomMidFlight) {
      eng::FrameRunner::Run(60);  // some coins are on their way in, others still out
      camera->SetOrthographicSize(20);
    }
    RunUntilSettled();
    const auto paths = tracker.Paths();
    ASSERT_EQ(paths.size(), 20u);
    for (const auto& path : paths) {
      ASSERT_GT(path.size(), 2u);
      EXPECT_LT(Distance(path.front(), start), 40 * pixelsPerUnit) << "a frame after the start, near it";
      EXPECT_LT(Distance(path.back(), counter), 1.0f) << "each coin ends on the counter";
    }
    EXPECT_EQ(ShownNumber(), balance);
  }
}

TEST_F(CoinFixture, AFixedSeedFliesTheSameCoinsTheSameWay) {
  BuildCounter(100);
  auto flight = [this] {
    eng::Random::Seed(99);
    CoinTracker tracker(*controller);
    controller->FlyCoinVfx(20, {0, 0, 0});
    RunUntilSettled();
    return tracker.Paths();
  };
  const auto first = flight();
  const auto second = flight();
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], first[1]) << "each coin takes its own way";
}

}  // namespace
