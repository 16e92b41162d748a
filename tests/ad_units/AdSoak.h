#pragma once
// The fault-injection soak, shared by its test and its benchmark: networks that fill half their
// loads, answer after random latencies, refuse some shows, close others early or twice, and
// leave some open for good; units of every full-screen format of the three networks, retried at
// once after each failed load (as the price floors do), shown at random, stepped with a fixed
// clock. Needs an engine with the framework's host.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/host/App.h"
#include "monetization/AdStatic.h"
#include "monetization/units/AdUnitFactory.h"
#include "platform/Services.h"

namespace adunits_soak {

using namespace Vantor::Monetization;

// Answers every load and show after a random latency, as the seeded draws say.
class RandomAdNetwork : public platform::AdNetworkService {
 public:
  RandomAdNetwork(platform::AdNetworkKind kind, unsigned seed) : kind_(kind), random_(seed) {}

  struct UnitLog {
    std::vector<double> requests;  // unscaled time of each load request
    std::vector<double> failures;  // unscaled time of each failed answer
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

// What one show request heard.
struct Request {
  int closed = 0, claimed = 0, skipped = 0, failed = 0;
  bool rewarded = false;
  std::string unit;
};

struct Soak {
  std::shared_ptr<RandomAdNetwork> admob = std::make_shared<RandomAdNetwork>(platform::AdNetworkKind::Admob, 7);
  std::shared_ptr<RandomAdNetwork> applovin = std::make_shared<RandomAdNetwork>(platform::AdNetworkKind::Applovin, 11);
  std::vector<std::shared_ptr<AdUnit>> units;
  std::vector<std::shared_ptr<Request>> requests;
  std::mt19937 pick{3};
  static constexpr float kFrameSeconds = 0.25f;

  // Installs the random networks into the current bundle and makes the units.
  Soak() {
    platform::Services bundle = platform::Services::Current();
    bundle.admob = admob;
    bundle.applovin = applovin;
    platform::Services::Install(bundle);
    for (EAdNetwork network : {EAdNetwork::Admob, EAdNetwork::Applovin, EAdNetwork::Fairbid})
      for (EAdUnitType type : {EAdUnitType::Interstitial, EAdUnitType::Rewarded, EAdUnitType::AppOpen})
        for (int copy = 0; copy < 3; ++copy) {
          auto unit = AdUnitFactory::CreateAnyAdUnit(network, type, ToString(network) + ToString(type) + std::to_string(copy));
          if (unit) units.push_back(unit);
        }
  }

  // Steps frames until `count` more requests were made.
  void Run(size_t count) {
    const size_t target = requests.size() + count;
    while (requests.size() < target) {
      for (auto& unit : units) {
        if (!unit->IsReady()) KeepLoading(unit.get());
        if (pick() % 4 != 0 || requests.size() >= target) continue;
        MakeRequest(*unit);
      }
      eng::FrameRunner::Run(1, kFrameSeconds);
    }
  }

 private:
  void KeepLoading(AdUnit* unit) {
    AdStatic::OnFailedToLoad(unit, [this, unit] { KeepLoading(unit); });
    unit->Load();
  }
  void MakeRequest(AdUnit& unit) {
    auto request = std::make_shared<adunits_soak::Request>();
    request->rewarded = unit.GetAdUnitType() == EAdUnitType::Rewarded;
    request->unit = unit.Id();
    requests.push_back(request);
    AdUnit* shown = unit.Show("soak");
    AdStatic::OnClosed(shown, [request] { ++request->closed; });
    AdStatic::OnFailedToDisplay(shown, [request] { ++request->failed; });
    AdStatic::OnClaimed(shown, [request] { ++request->claimed; });
    AdStatic::OnSkipped(shown, [request] { ++request->skipped; });
  }
};

}  // namespace adunits_soak
