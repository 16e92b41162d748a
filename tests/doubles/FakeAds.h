#pragma once
// A scriptable ad service for tests. Each format follows its AdScript: close at once, close
// after some frames or seconds of game time (run by the engine's frame routines, so
// eng::FrameRunner drives them), stay open until the test closes it, fail, or not be ready.
// Every show is recorded.
//
//   auto fakes = doubles::FakeServices::Install();
//   fakes.ads->interstitial = doubles::AdScript::ClosesAfterSeconds(2);
//   fakes.ads->rewarded = doubles::AdScript::Fails();
#include <memory>
#include <string>
#include <vector>

#include "platform/AdService.h"

namespace doubles {

struct AdScript {
  enum class Outcome { Close, NeverClose, Fail, NotReady };
  Outcome outcome = Outcome::Close;
  int closeAfterFrames = 0;      // 0 with closeAfterSeconds 0: closes inside the show call
  float closeAfterSeconds = 0;   // scaled game time
  bool earnsReward = true;       // rewarded ads: the reward is earned before the close
  int reports = 1;               // how often the close (or failure) is reported
  double revenueUsd = 0;         // > 0: a paid impression is reported on display

  static AdScript ClosesAtOnce() { return {}; }
  static AdScript Grants() { return {}; }
  static AdScript ClosesAfterFrames(int frames) { return {Outcome::Close, frames, 0}; }
  static AdScript ClosesAfterSeconds(float seconds) { return {Outcome::Close, 0, seconds}; }
  static AdScript NeverCloses() { return {Outcome::NeverClose}; }
  static AdScript Fails() { return {Outcome::Fail}; }
  static AdScript NotReady() { return {Outcome::NotReady}; }

  AdScript WithoutReward() const { AdScript s = *this; s.earnsReward = false; return s; }
  AdScript ReportedTwice() const { AdScript s = *this; s.reports = 2; return s; }
  AdScript Paying(double usd) const { AdScript s = *this; s.revenueUsd = usd; return s; }
};

class FakeAds : public platform::AdService {
 public:
  struct Show {
    platform::AdFormat format;
    std::string placement;
  };

  AdScript interstitial = AdScript::ClosesAtOnce();
  AdScript rewarded = AdScript::Grants();
  AdScript appOpen = AdScript::ClosesAtOnce();
  AdScript banner = AdScript::NeverCloses();

  void Load(platform::AdFormat format, platform::AdLoadCallbacks callbacks) override;
  bool IsReady(platform::AdFormat format) override;
  void ShowInterstitial(const std::string& placement, platform::AdShowCallbacks callbacks) override;
  void ShowRewarded(const std::string& placement, platform::AdShowCallbacks callbacks) override;
  void ShowAppOpen(platform::AdShowCallbacks callbacks) override;
  void ShowBanner(platform::BannerPosition position, platform::AdShowCallbacks callbacks) override;
  void HideBanner() override;

  // Every show request, in order (also those that failed or found no ad ready).
  const std::vector<Show>& Shows() const { return shows_; }
  std::vector<std::string> Placements(platform::AdFormat format) const;
  int Loads(platform::AdFormat format) const;
  // An ad of this format is on screen (displayed and not yet closed).
  bool IsShowing(platform::AdFormat format) const;
  // Closes the oldest ad of this format still on screen, as its script says (reward, reports).
  // False when none is showing.
  bool CloseShowing(platform::AdFormat format);

  struct OnScreen;  // one shown ad that has not closed yet

 private:
  AdScript& ScriptOf(platform::AdFormat format);
  void ShowAs(platform::AdFormat format, const std::string& placement, platform::AdShowCallbacks callbacks);
  void DropClosed();

  std::vector<Show> shows_;
  std::vector<platform::AdFormat> loads_;
  std::vector<std::shared_ptr<OnScreen>> onScreen_;
};

}  // namespace doubles
