/*
 * Rebuilds the process-wide advertising state around each test and gives the tests a way to play
 * the network's part. A unit reaches its network through platform::Services, where SetUp puts
 * three scripted networks. A test makes the unit load or show, answers through NetworkOf, and
 * moves game time on with Frames or Seconds. What came out is then read from Answers, which counts
 * the caller's callbacks, and from the "ad_track" records that the faked analytics kept.
 */
#pragma once
// A fresh engine with the framework's host, the settings store in a temporary folder, every
// outside service faked and the three ad networks scripted (FakeAdNetwork), the advertising state
// of a fresh process.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeAdNetwork.h"
#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "framework/host/App.h"
#include "framework/host/GameLoop.h"
#include "monetization/AdStatic.h"
#include "monetization/units/AdUnit.h"
#include "monetization/units/AdUnitFactory.h"
#include "support/TempFolder.h"
#include "tracking/analytics/FirebaseTracking.h"

namespace adunits_test {

using namespace Vantor::Monetization;

class AdUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    Vantor::App::SetDataStore(nullptr);
    Vantor::App::Init();
    Vantor::GameLoop::Init();
    eng::Settings::Open(folder_.Path());
    Vantor::Tracking::FirebaseTracking::ResetState();
    AdStatic::Reset();
    fakes_.emplace(doubles::FakeServices::Install());
    // Copies the bundle the fakes have just installed and swaps only the ad networks, so this has
    // to follow the line above for the other services to stay faked.
    platform::Services bundle = platform::Services::Current();
    bundle.admob = admob;
    bundle.applovin = applovin;
    bundle.fairbid = fairbid;
    platform::Services::Install(bundle);
  }
  void TearDown() override {
    eng::Engine::Reset();
    fakes_.reset();
    AdStatic::Reset();
    Vantor::Tracking::FirebaseTracking::ResetState();
    eng::Settings::Close();
    Vantor::App::SetDataStore(nullptr);
  }

  // At the default step four frames make one second of game time.
  static void Frames(int count = 1, float delta = 0.25f) { eng::FrameRunner::Run(count, delta); }
  static void Seconds(float seconds) { eng::FrameRunner::RunSeconds(seconds, 0.25f); }

  FakeAdNetwork& NetworkOf(EAdNetwork network) {
    return network == EAdNetwork::Admob ? *admob : network == EAdNetwork::Applovin ? *applovin : *fairbid;
  }
  // Each "ad_track" record as action/format/platform, in order.
  std::vector<std::string> Tracks() const {
    // Compared as a whole list, so a surplus or misplaced record fails a test as surely as a lost
    // one.
    std::vector<std::string> out;
    for (const auto& e : fakes_->analytics->Named("ad_track")) out.push_back(Param(e, "action_name") + "/" +
                                                                              Param(e, "ad_format") + "/" +
                                                                              Param(e, "ad_platform"));
    return out;
  }
  std::vector<platform::AnalyticsEvent> TrackRecords(const std::string& action) const {
    std::vector<platform::AnalyticsEvent> out;
    for (const auto& e : fakes_->analytics->Named("ad_track"))
      if (Param(e, "action_name") == action) out.push_back(e);
    return out;
  }
  static std::string Param(const platform::AnalyticsEvent& e, const std::string& name) {
    for (const auto& [key, value] : e.parameters)
      if (key == name) return value;
    // Marks a parameter the record does not carry, so a test can expect its absence.
    return "-";
  }

  std::shared_ptr<FakeAdNetwork> admob = std::make_shared<FakeAdNetwork>(platform::AdNetworkKind::Admob);
  std::shared_ptr<FakeAdNetwork> applovin = std::make_shared<FakeAdNetwork>(platform::AdNetworkKind::Applovin);
  std::shared_ptr<FakeAdNetwork> fairbid = std::make_shared<FakeAdNetwork>(platform::AdNetworkKind::Fairbid);
  test::TempFolder folder_{"ad-units"};
  // Optional so that the fakes can be installed and dropped at a chosen point of SetUp and
  // TearDown.
  std::optional<doubles::FakeServices> fakes_;
};

// Counts the answers one show gets.
struct Answers {
  int displayed = 0, failed = 0, closed = 0, claimed = 0, skipped = 0;
  // Call it on what Show returned. The callbacks point at this object, so it must stay in place
  // while they can still fire.
  void Attach(AdUnit* unit) {
    AdStatic::OnDisplayed(unit, [this] { ++displayed; });
    AdStatic::OnFailedToDisplay(unit, [this] { ++failed; });
    AdStatic::OnClosed(unit, [this] { ++closed; });
    AdStatic::OnClaimed(unit, [this] { ++claimed; });
    AdStatic::OnSkipped(unit, [this] { ++skipped; });
  }
};

}  // namespace adunits_test
