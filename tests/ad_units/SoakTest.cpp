// Ten thousand show requests over every full-screen format of the three networks, against
// networks that fill at random, answer late, fail to load or show, and sometimes never close,
// stepped with a fixed clock: every request ends in exactly one close, no reward is granted
// twice, and a failing unit keeps its retry gaps.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "AdUnitsFixture.h"
#include "engine/core/Time.h"
#include "framework/host/App.h"
#include "monetization/units/AdUnitTimings.h"

namespace adunits_test {
namespace {

// Answers every load and show after a random latency, as the seeded draws say.
class RandomAdNetwork : public platform::AdNetworkService {
 public:
  RandomAdNetwork(platform::AdNetworkKind kind, unsigned seed) : kind_(kind), random_(seed) {}

  struct UnitLog {
    std::vector<double> requests;  // unscaled time of each load request
    std::vector<double> failures;  // unscaled time of each failed answer
    int failuresInRowAtRequest = 0;
    int failuresInRow = 0;
    std::vector<std::pair<double, int>> retries;  // (gap since the last failure, failures in a row)
  };
  std::map<std::string, UnitLog> log;

  platform::AdNetworkKind Kind() const override { return kind_; }
  void Initialize(const platform::AdNetworkInitOptions&, platform::AdNetworkInitDone onDone) override { onDone(true); }
  void Load(platform::AdFormat, const std::string& unitId, const platform::AdRequestExtras&,
            platform::AdLoadCallbacks callbacks, platform::BannerPosition) override {
    UnitLog& unit = log[unitId];
    const double now = eng::Time::UnscaledTime();
    if (!unit.failures.empty() && unit.failuresInRow > 0) unit.retries.emplace_back(now - unit.failures.back(), unit.failuresInRow);
    unit.requests.push_back(now);
    const bool fills = Draw() < 0.5;  // half the loads fail
    Vantor::App::Delay(Latency(), [this, unitId, fills, callbacks] {
      UnitLog& u = log[unitId];
      if (fills) {
        u.failuresInRow = 0;
        ready_[unitId] = true;
        callbacks.onLoaded();
      } else {
        ++u.failuresInRow;
        u.failures.push_back(eng::Time::UnscaledTime());
        callbacks.onFailedToLoad("no fill");
      }
    }, {}, false, true);
  }
  bool IsReady(platform::AdFormat, const std::string& unitId) override { return ready_[unitId]; }
  void Show(platform::AdFormat, const std::string& unitId, const std::string&,
            platform::AdShowCallbacks callbacks) override {
    ready_[unitId] = false;
    const double draw = Draw();
    if (draw < 0.05) {  // refused
      Vantor::App::Delay(Latency(), [callbacks] { callbacks.onFailedToShow("show failed"); }, {}, false, true);
      return;
    }
    const bool neverCloses = draw < 0.15;
    const bool closesEarly = Draw() < 0.3;
    const bool reportsTwice = Draw() < 0.1;
    Vantor::App::Delay(Latency(), [this, callbacks, neverCloses, closesEarly, reportsTwice] {
      callbacks.onDisplayed();
      if (neverCloses) return;
      Vantor::App::Delay(float(1 + Draw() * 5), [callbacks, closesEarly, reportsTwice] {
        if (!closesEarly) callbacks.onRewardEarned();
        callbacks.onPaid({"", "Net", "", "", "", "", 0.001});
        for (int i = 0; i < (reportsTwice ? 2 : 1); ++i) callbacks.onClosed();
        if (reportsTwice && !closesEarly) callbacks.onRewardEarned();
      }, {}, false, true);
    }, {}, false, true);
  }
  void ShowBanner(const std::string&, platform::AdShowCallbacks) override {}
  void HideBanner(const std::string&) override {}
  void DestroyBanner(const std::string&) override {}
  float BannerHeight(const std::string&) override { return 0; }

 private:
  double Draw() { return std::uniform_real_distribution<double>(0, 1)(random_); }
  float Latency() { return float(Draw() * 2.0); }

  platform::AdNetworkKind kind_;
  std::mt19937 random_;
  std::map<std::string, bool> ready_;
};

struct Request {
  int closed = 0, claimed = 0, skipped = 0, failed = 0;
  bool rewarded = false;
  std::string unit;
};

TEST_F(AdUnitsTest, TenThousandRequestsEachEndInOneAnswerAndFailingUnitsKeepTheirGaps) {
  AdUnitTimings::Current().showTimeoutSeconds = 20;
  auto randomAdmob = std::make_shared<RandomAdNetwork>(platform::AdNetworkKind::Admob, 7);
  auto randomApplovin = std::make_shared<RandomAdNetwork>(platform::AdNetworkKind::Applovin, 11);
  platform::Services bundle = platform::Services::Current();
  bundle.admob = randomAdmob;
  bundle.applovin = randomApplovin;
  platform::Services::Install(bundle);

  std::vector<std::shared_ptr<AdUnit>> units;
  for (EAdNetwork network : {EAdNetwork::Admob, EAdNetwork::Applovin, EAdNetwork::Fairbid})
    for (EAdUnitType type : {EAdUnitType::Interstitial, EAdUnitType::Rewarded, EAdUnitType::AppOpen})
      for (int copy = 0; copy < 3; ++copy) {
        auto unit = AdUnitFactory::CreateAnyAdUnit(network, type, ToString(network) + ToString(type) + std::to_string(copy));
        if (unit) units.push_back(unit);
      }
  // Like the price floors: a failed load is retried at once.
  std::function<void(AdUnit*)> keepLoading = [&](AdUnit* unit) {
    AdStatic::OnFailedToLoad(unit, [&, unit] { keepLoading(unit); });
    unit->Load();
  };

  std::vector<std::shared_ptr<Request>> requests;
  std::mt19937 pick(3);
  while (requests.size() < 10000) {
    for (auto& unit : units) {
      if (!unit->IsReady()) keepLoading(unit.get());
      if (pick() % 4 != 0 || requests.size() >= 10000) continue;
      auto request = std::make_shared<Request>();
      request->rewarded = unit->GetAdUnitType() == EAdUnitType::Rewarded;
      request->unit = unit->Id() + (unit->IsReady() ? " ready" : " not ready") + " frame " + std::to_string(eng::Time::FrameCount());
      requests.push_back(request);
      AdUnit* shown = unit->Show("soak");
      AdStatic::OnClosed(shown, [request] { ++request->closed; });
      AdStatic::OnFailedToDisplay(shown, [request] { ++request->failed; });
      AdStatic::OnClaimed(shown, [request] { ++request->claimed; });
      AdStatic::OnSkipped(shown, [request] { ++request->skipped; });
    }
    Frames(1);
  }
  Seconds(30);  // every open show ends by its timeout

  int claimed = 0;
  for (size_t i = 0; i < requests.size(); ++i) {
    const Request& r = *requests[i];
    ASSERT_EQ(r.closed, 1) << "request " << i << " " << r.unit;
    ASSERT_LE(r.claimed, 1) << "request " << i;
    if (r.rewarded) {
      ASSERT_EQ(r.claimed + r.skipped + r.failed, 1) << "request " << i;
    }
    claimed += r.claimed;
  }
  EXPECT_GT(claimed, 0);
  EXPECT_FALSE(AdStatic::IsFullscreenAdShowing());

  const auto& timings = AdUnitTimings::Current();
  int retries = 0;
  for (auto* network : {randomAdmob.get(), randomApplovin.get()})
    for (const auto& [id, unit] : network->log)
      for (const auto& [gap, failuresInRow] : unit.retries) {
        ++retries;
        ASSERT_GE(gap + 1e-3, timings.RetryGapAfter(failuresInRow)) << id << " after " << failuresInRow << " failures";
      }
  EXPECT_GT(retries, 100);
}

}  // namespace
}  // namespace adunits_test
