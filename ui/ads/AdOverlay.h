#pragma once
// What the stand-in ad networks and consent platform show a player, drawn by the game on a
// canvas of its own above every screen and pop-up: a full-screen test ad naming its network,
// format and placement with a countdown and, once it ends, a close button (a rewarded ad grants
// its reward then); a banner strip at the bottom of the screen, which the board and the screens
// leave room for; the consent form with its two answers. Lives for the process once made.
//
//   AdOverlay::Get()->PresentFullScreen(view, answers);
#include <functional>
#include <string>

#include "platform/AdPresenter.h"
#include "ui/toolkit/Singleton.h"

namespace eng {
class Canvas;
class Object;
class UIText;
}  // namespace eng

namespace nUI::nAds {

class AdOverlay : public lib::tarn::sSingleton<AdOverlay> {
 public:
  static constexpr int kSortOrder = 900;  // above the pop-ups (500)

  // The live overlay, made (kept across scenes) on first use; null only when it cannot wake.
  static AdOverlay* Get();

  void PresentFullScreen(const platform::TestAdView& view, platform::TestAdAnswers answers);
  void DismissFullScreen();
  void PresentBanner(const platform::TestBannerView& view, std::function<void()> onClicked);
  void DismissBanner();
  // Shown at once when the loading screen has gone, otherwise as soon as it goes.
  void PresentConsentForm(std::function<void(platform::ConsentAnswer)> onAnswer);

  bool FullScreenShown() const;
  // The close button is on the ad (its countdown has ended and the ad offers one).
  bool CloseOffered() const;
  // Seconds of the countdown still to run (0 once it has ended).
  float CountdownLeft() const { return countdownLeft_; }
  // The ad's heading: network, format and placement.
  std::string Heading() const;
  bool BannerShown() const;
  // The banner's height as a fraction of the screen height (0 without a banner).
  float BannerScreenFraction() const { return bannerFraction_; }
  bool ConsentShown() const;
  bool ConsentWaiting() const { return static_cast<bool>(pendingConsent_); }

  // The tap targets, for autoplay and tests (through the real tap path).
  eng::Object* btnClose = nullptr;
  eng::Object* btnLearnMore = nullptr;
  eng::Object* banner = nullptr;
  eng::Object* btnConsent = nullptr;
  eng::Object* btnRefuse = nullptr;

 protected:
  void Init() override;
  void Update() override;

 private:
  void BuildFullScreen(eng::Object& root);
  void BuildBanner(eng::Object& root);
  void BuildConsent(eng::Object& root);
  void TickCountdown(float seconds);
  void CloseTapped();
  void ConsentTapped(platform::ConsentAnswer answer);
  void ShowConsentNow();
  // The board and the screens leave `fraction` of the screen free at the bottom.
  void LeaveRoomAtBottom(float fraction);
  void RefreshBannerRoom();

  eng::Canvas* canvas_ = nullptr;
  eng::Object* fullScreen_ = nullptr;
  eng::UIText* heading_ = nullptr;
  eng::UIText* countdown_ = nullptr;
  eng::Object* consent_ = nullptr;
  eng::UIText* bannerText_ = nullptr;

  platform::TestAdView view_;
  platform::TestAdAnswers answers_;
  float countdownLeft_ = 0;
  bool rewardGiven_ = false;

  platform::TestBannerView bannerView_;
  std::function<void()> onBannerClicked_;
  float bannerFraction_ = 0;

  std::function<void(platform::ConsentAnswer)> pendingConsent_;
  std::function<void(platform::ConsentAnswer)> onConsent_;
};

}  // namespace nUI::nAds
