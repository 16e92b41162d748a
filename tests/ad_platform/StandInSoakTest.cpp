/*
 * Runs three local networks through 3000 load and show requests with random faults and checks what
 * each request heard. Unsteady draws the rates and latencies; the loop makes a request and steps
 * some frames, while callbacks append to that request's own list. After a last stretch for pending
 * work, the lists are checked one by one and their totals compared with the networks' own counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AdPlatformFixture.h"
#include "engine/core/Engine.h"
#include "platform/local/LocalAdNetwork.h"

using platform::AdFormat;
using platform::AdNetworkKind;
using platform::LocalAdNetwork;
using platform::LocalAdOptions;

namespace ad_platform_test {
namespace {

// What one request heard, with the order of its answers.
struct Request {
  bool show = false;
  AdFormat format = AdFormat::Interstitial;
  std::vector<std::string> answers;
};

LocalAdOptions Unsteady(std::mt19937& random) {
  LocalAdOptions options;
  auto share = [&random](double top) { return std::uniform_real_distribution<double>(0, top)(random); };
  auto ms = [&random](int top) { return std::uniform_int_distribution<int>(0, top)(random); };
  for (auto network : {AdNetworkKind::Admob, AdNetworkKind::Applovin, AdNetworkKind::Fairbid})
    for (auto format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
      auto& entry = options.Entry(network, format);
      entry.fillRate = share(1);
      entry.loadFailRate = share(0.5);
      entry.showFailRate = share(0.3);
      entry.neverCloseRate = share(0.3);
      entry.loadLatencyMs = ms(3000);
      entry.showLatencyMs = ms(1500);
    }
  options.interstitialCountdownSeconds = 2;
  options.rewardedCountdownSeconds = 4;
  options.appOpenCountdownSeconds = 1;
  // Longer than the 20 s after which the test abandons a show, so for an ad that never closes the
  // caller's limit comes first.
  options.neverCloseGiveUpSeconds = 40;
  return options;
}

using StandInSoakTest = AdPlatformTest;

// Random rates, latencies and never-closing ads over three networks, stepped with a fixed clock:
// every load is answered once; every show fails once, or displays once and then closes at most
// once (never for an ad that never closes), with at most one reward, and only before the close.
TEST_F(StandInSoakTest, EveryRequestGetsOneAnswerWhateverTheNetworksDo) {
  // The fixed seed repeats the same draws with the same standard library; another library's
  // distributions may turn them into other rates and latencies.
  std::mt19937 random(20261223);
  const LocalAdOptions options = Unsteady(random);
  std::vector<std::unique_ptr<LocalAdNetwork>> networks;
  for (auto kind : {AdNetworkKind::Admob, AdNetworkKind::Applovin, AdNetworkKind::Fairbid})
    networks.push_back(std::make_unique<LocalAdNetwork>(kind, options, 99));

  std::vector<std::shared_ptr<Request>> requests;
  constexpr AdFormat kFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen};
  constexpr float kCallerPatience = 20;  // the unit side's show time limit
  for (int step = 0; step < 3000; ++step) {
    // The indexes go through all 45 combinations of network, format and unit in 45 steps; step 7
    // gives network 1, format index 2 and unit-2. As 45 is odd, a combination returns on
    // alternating parity, so a unit that is ready gets loaded again on odd steps.
    auto& network = *networks[step % 3];
    const AdFormat format = kFormats[(step / 3) % 3];
    const std::string unit = "unit-" + std::to_string(step % 5);
    auto request = requests.emplace_back(std::make_shared<Request>());
    request->format = format;
    // The callbacks share ownership of the request, so a late answer still finds it however the
    // vector has grown.
    auto note = [request](std::string what) { request->answers.push_back(std::move(what)); };
    if (network.IsReady(format, unit) && step % 2 == 0) {
      request->show = true;
      platform::AdShowCallbacks callbacks;
      callbacks.onDisplayed = [note] { note("displayed"); };
      callbacks.onFailedToShow = [note](const std::string&) { note("failed"); };
      callbacks.onRewardEarned = [note] { note("reward"); };
      callbacks.onClosed = [note] { note("closed"); };
      network.Show(format, unit, "soak", callbacks);
      // The values go in as parameters because the coroutine keeps its own copies of those;
      // captures would live in the lambda object, which is gone after this statement.
      eng::Engine::Get().Routines().Start([](LocalAdNetwork* n, AdFormat f, std::string u, float wait) -> eng::Routine {
        co_await eng::WaitRealSeconds(wait);
        n->AbandonShow(f, u);  // harmless when the ad already ended
      }(&network, format, unit, kCallerPatience));
    } else {
      network.Load(format, unit, {}, {[note] { note("loaded"); }, [note](const std::string&) { note("load failed"); }});
    }
    // One to 20 frames last at most 0.67 s, against load latencies of up to 3 s, so requests
    // overlap.
    eng::FrameRunner::Run(1 + int(random() % 20), 1.0f / 30.0f);
  }
  // Outlasts the slowest load, the 20 s caller limit and the 40 s give-up, so late answers arrive
  // before the lists are read.
  eng::FrameRunner::RunSeconds(60, 1.0f / 30.0f);

  int shows = 0, failures = 0, closes = 0, rewards = 0, silent = 0;
  for (const auto& request : requests) {
    const auto& a = request->answers;
    if (!request->show) {
      ASSERT_EQ(a.size(), 1u) << "a load answers exactly once";
      continue;
    }
    ++shows;
    ASSERT_FALSE(a.empty()) << "a show is answered";
    if (a[0] == "failed") {
      ASSERT_EQ(a.size(), 1u) << "a failed show says nothing more";
      ++failures;
      continue;
    }
    ASSERT_EQ(a[0], "displayed");
    // Rebuilding the list from what was found and comparing it whole catches repeats and wrong
    // order: displayed, closed, reward would be compared with displayed, reward, closed and fail.
    std::vector<std::string> expected{"displayed"};
    const bool rewarded = std::find(a.begin(), a.end(), "reward") != a.end();
    const bool closed = std::find(a.begin(), a.end(), "closed") != a.end();
    if (rewarded) expected.push_back("reward");
    if (closed) expected.push_back("closed");
    ASSERT_EQ(a, expected) << "one reward at most, before the close, one close at most";
    EXPECT_TRUE(!rewarded || request->format == AdFormat::Rewarded);
    rewards += rewarded;
    closes += closed;
    silent += !closed;
  }
  int displayed = 0, ended = 0;
  for (const auto& network : networks) {
    EXPECT_FALSE(network->IsShowingFullScreen());
    displayed += network->Counts().displayed;
    ended += network->Counts().closed + network->Counts().abandoned;
  }
  EXPECT_EQ(displayed, closes + silent);
  EXPECT_EQ(ended, displayed) << "every ad that came on screen left it";
  // The run exercised every path.
  EXPECT_GT(shows, 200);
  EXPECT_GT(failures, 0);
  EXPECT_GT(rewards, 0);
  EXPECT_GT(silent, 0);
  // Interstitial and app-open ads close without a reward, so closes should outnumber rewards.
  EXPECT_GT(closes, rewards);
}

}  // namespace
}  // namespace ad_platform_test
