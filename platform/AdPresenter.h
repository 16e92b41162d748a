#pragma once
// Where the stand-in ad networks and consent platform put what a player would see: a test ad
// over the whole screen, a banner strip, the consent form. The game installs a presenter that
// draws them with its own UI (`SetAdPresenter`); without one (tests, tools) the stand-ins play
// their ads by themselves on their timings, so every show still ends. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/AdService.h"

namespace platform {

// One full-screen test ad as it is shown.
struct TestAdView {
  std::string network;    // "AdMob", "AppLovin MAX", "FairBid"
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  std::string unitId;
  float countdownSeconds = 5;  // the close button appears when it ends; a rewarded ad grants then
  bool closable = true;        // false: the ad never offers its close button (a "never closes" draw)
};

struct TestAdAnswers {
  std::function<void()> onRewardEarned;  // the rewarded countdown completed
  std::function<void()> onClicked;
  std::function<void()> onClosed;        // the close button was tapped
};

struct TestBannerView {
  std::string network;
  std::string unitId;
  BannerPosition position = BannerPosition::Bottom;
  float heightPixels = 0;
};

enum class ConsentAnswer { Consent, Refuse };

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Draws the ad over everything and reports the player's answers; one ad at a time.
  virtual void PresentFullScreen(const TestAdView& view, TestAdAnswers answers) = 0;
  // Takes the ad off the screen without an answer (the network gave up on it).
  virtual void DismissFullScreen() = 0;
  // At most one banner strip: presenting another replaces it.
  virtual void PresentBanner(const TestBannerView& view, std::function<void()> onClicked) = 0;
  virtual void DismissBanner() = 0;
  virtual void PresentConsentForm(std::function<void(ConsentAnswer)> onAnswer) = 0;
};

// The presenter in use; null when none is installed.
std::shared_ptr<AdPresenter> CurrentAdPresenter();
void SetAdPresenter(std::shared_ptr<AdPresenter> presenter);

}  // namespace platform
