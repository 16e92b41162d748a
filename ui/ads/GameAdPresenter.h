#pragma once
// The game's presenter of test ads: the stand-in ad networks and consent platform draw through
// it on the ad overlay (AdOverlay), so a player sees the ads with the game's own UI.
//
//   nUI::nAds::InstallAdPresenter();   // at boot; platform::SetAdPresenter(nullptr) takes it away
#include "platform/AdPresenter.h"

namespace nUI::nAds {

class GameAdPresenter : public platform::AdPresenter {
 public:
  void PresentFullScreen(const platform::TestAdView& view, platform::TestAdAnswers answers) override;
  void DismissFullScreen() override;
  void PresentBanner(const platform::TestBannerView& view, std::function<void()> onClicked) override;
  void DismissBanner() override;
  void PresentConsentForm(std::function<void(platform::ConsentAnswer)> onAnswer) override;
};

// Installs a GameAdPresenter as the platform's presenter.
void InstallAdPresenter();

}  // namespace nUI::nAds
