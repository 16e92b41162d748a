#include "ui/ads/GameAdPresenter.h"

#include <memory>

#include "ui/ads/AdOverlay.h"

namespace nUI::nAds {

// Without an overlay nothing can be drawn; the answers are dropped and the network's own show
// timeout ends the request.
void GameAdPresenter::PresentFullScreen(const platform::TestAdView& view, platform::TestAdAnswers answers) {
  if (auto* overlay = AdOverlay::Get()) overlay->PresentFullScreen(view, std::move(answers));
}

void GameAdPresenter::DismissFullScreen() {
  if (auto* overlay = AdOverlay::gInstance) overlay->DismissFullScreen();
}

void GameAdPresenter::PresentBanner(const platform::TestBannerView& view, std::function<void()> onClicked) {
  if (auto* overlay = AdOverlay::Get()) overlay->PresentBanner(view, std::move(onClicked));
}

void GameAdPresenter::DismissBanner() {
  if (auto* overlay = AdOverlay::gInstance) overlay->DismissBanner();
}

void GameAdPresenter::PresentConsentForm(std::function<void(platform::ConsentAnswer)> onAnswer) {
  if (auto* overlay = AdOverlay::Get()) overlay->PresentConsentForm(std::move(onAnswer));
}

void InstallAdPresenter() { platform::SetAdPresenter(std::make_shared<GameAdPresenter>()); }

}  // namespace nUI::nAds
