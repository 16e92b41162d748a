#pragma once
// A scriptable ad network for tests of the ad units and everything above them. Each unit id
// follows its FakeAdUnitScript (or `defaultScript`); every call is recorded. Answers come in a
// later frame through the engine's frame routines, never inside the call, so eng::FrameRunner
// drives them:
//
//   auto admob = doubles::FakeAdNetwork::Install(platform::AdNetworkKind::Admob);
//   admob->Script("inter-1") = doubles::FakeAdUnitScript::NoFill();
//   admob->Script("reward-1") = doubles::FakeAdUnitScript::NeverCloses();
//   ... eng::FrameRunner::Run(3); admob->Close("reward-1");
//   EXPECT_EQ(admob->Count("load", "inter-1"), 1);
//
// A test that wants to decide by hand leaves loads unanswered (NeverAnswers) and answers them
// with AnswerLoads, or keeps an ad on screen (NeverCloses) and ends it with Close or Fail.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdNetworkService.h"

namespace doubles {

struct FakeAdUnitScript {
  enum class Load { Fills, Fails, NeverAnswers };
  enum class Show { Closes, FailsToShow, NeverCloses };

  Load load = Load::Fills;
  std::string loadError = "No fill";
  int loadFrames = 1;           // frames until a load answers (at least 1)
  float loadSeconds = 0;        // > 0: real seconds instead of frames
  Show show = Show::Closes;
  std::string showError = "fake show failure";
  int displayFrames = 1;        // frames from Show to the ad on screen (or its failure)
  float closeAfterSeconds = 0;  // real seconds on screen before the close; 0: the next frame
  bool earnsReward = true;      // rewarded ads: the reward comes before the close
  bool rewardAfterClose = false;  // a confused network: the reward comes after the close
  int reports = 1;              // how often the close (or the show failure) is reported
  double revenueUsd = 0;        // > 0: a paid impression is reported on display
  float bannerHeight = 150;     // pixels, once the banner has loaded and while it shows

  static FakeAdUnitScript Fills() { return {}; }
  static FakeAdUnitScript NoFill() { return {.load = Load::Fails}; }
  static FakeAdUnitScript FailsToLoad(std::string error) { return {.load = Load::Fails, .loadError = std::move(error)}; }
  static FakeAdUnitScript NeverAnswers() { return {.load = Load::NeverAnswers}; }
  static FakeAdUnitScript FailsToShow() { return {.show = Show::FailsToShow}; }
  static FakeAdUnitScript NeverCloses() { return {.show = Show::NeverCloses}; }
  static FakeAdUnitScript ClosesAfter(float seconds) { return {.closeAfterSeconds = seconds}; }

  FakeAdUnitScript LoadingIn(float seconds) const { auto s = *this; s.loadSeconds = seconds; return s; }
  FakeAdUnitScript WithoutReward() const { auto s = *this; s.earnsReward = false; return s; }
  FakeAdUnitScript RewardAfterClose() const { auto s = *this; s.rewardAfterClose = true; return s; }
  FakeAdUnitScript ReportedTwice() const { auto s = *this; s.reports = 2; return s; }
  FakeAdUnitScript Paying(double usd) const { auto s = *this; s.revenueUsd = usd; return s; }
};

class FakeAdNetwork : public platform::AdNetworkService {
 public:
  // One call the network got. `what`: "init", "load", "ready", "show", "show_banner",
  // "hide_banner", "destroy_banner", "banner_height", "abandon".
  struct Call {
    std::string what{};
    platform::AdFormat format = platform::AdFormat::Interstitial;
    std::string unitId{};
    std::string placement{};             // show
    platform::AdRequestExtras extras{};  // load
    platform::BannerPosition position = platform::BannerPosition::Bottom;  // load
  };

  explicit FakeAdNetwork(platform::AdNetworkKind kind = platform::AdNetworkKind::Admob);
  ~FakeAdNetwork() override;

  // Puts a new fake in the network's slot of the installed services (the rest stay) and
  // answers it. platform::ResetServices() (or FakeServices' end) puts the stand-in back.
  static std::shared_ptr<FakeAdNetwork> Install(platform::AdNetworkKind kind);

  // Start-up: answered `initFrames` frames later with `initAnswer`; nullopt: never answered.
  std::optional<bool> initAnswer = true;
  int initFrames = 1;
  // The script of a unit id that has none of its own.
  FakeAdUnitScript defaultScript;
  FakeAdUnitScript& Script(const std::string& unitId);

  platform::AdNetworkKind Kind() const override;
  void Initialize(const platform::AdNetworkInitOptions& options, platform::AdNetworkInitDone onDone) override;
  void Load(platform::AdFormat format, const std::string& unitId, const platform::AdRequestExtras& extras,
            platform::AdLoadCallbacks callbacks, platform::BannerPosition position = platform::BannerPosition::Bottom) override;
  bool IsReady(platform::AdFormat format, const std::string& unitId) override;
  void Show(platform::AdFormat format, const std::string& unitId, const std::string& placement,
            platform::AdShowCallbacks callbacks) override;
  void ShowBanner(const std::string& unitId, platform::AdShowCallbacks callbacks) override;
  void HideBanner(const std::string& unitId) override;
  void DestroyBanner(const std::string& unitId) override;
  float BannerHeight(const std::string& unitId) override;
  void AbandonShow(platform::AdFormat format, const std::string& unitId) override;

  // Every call, in order, and how many of a kind (for one unit id, or all when empty).
  const std::vector<Call>& Calls() const;
  int Count(std::string_view what, const std::string& unitId = {}) const;
  // The placements of the full-screen shows of this format, in order.
  std::vector<std::string> Placements(platform::AdFormat format) const;
  // The options of the last Initialize.
  const platform::AdNetworkInitOptions& InitOptions() const;

  // Loads still waiting for an answer (NeverAnswers), for this unit id or all.
  int PendingLoads(const std::string& unitId = {}) const;
  // Answers the waiting loads of the unit id (all when empty) now; how many were answered.
  int AnswerLoads(const std::string& unitId, bool filled, const std::string& error = "No fill");
  // Makes an ad ready without a load, or takes a loaded one away (as an expired ad).
  void SetReady(platform::AdFormat format, const std::string& unitId, bool ready);

  // The full-screen ad of the unit id is on screen (displayed, not closed or failed).
  bool IsShowing(const std::string& unitId) const;
  // Closes it now as its script says (reward first, reports); false when none is showing.
  bool Close(const std::string& unitId);
  // Reports a click on it, or a failure to show after all; false when none is showing.
  bool Click(const std::string& unitId);
  bool Fail(const std::string& unitId, const std::string& error = "fake show failure");
  // Raises a banner's events through the callbacks of its last ShowBanner; false without them.
  bool ClickBanner(const std::string& unitId);
  bool ExpandBanner(const std::string& unitId);   // onDisplayed
  bool CollapseBanner(const std::string& unitId);  // onClosed
  bool PayBanner(const std::string& unitId, double usd);
  // A banner view exists and is not hidden.
  bool IsBannerShowing(const std::string& unitId) const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace doubles
