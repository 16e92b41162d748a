#pragma once
// What the AdMob and AppLovin MAX banners share, on top of their network's base: one banner view
// per unit id kept by the network at `position`, shown at once when it loads unless a caller hid
// the banner (a hidden banner stays hidden through reloads until Show), the view's answers
// (expanded, collapsed, clicked, paid) as callbacks and records, the height, and the app-open
// companions.
#include <string>

#include "monetization/AdStatic.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {

std::string RevenueFormatText(EAdUnitType type);

template <class NetworkBase>
class BannerAdUnit : public NetworkBase, public IBanner {
 public:
  EBannerPosition position = EBannerPosition::Bottom;

  EAdUnitType GetAdUnitType() const override { return EAdUnitType::Banner; }

  AdUnit* Show() override {
    hiddenByCaller_ = false;
    return NetworkBase::Show();
  }

  bool IsBannerShowing() const override { return _isBannerShowing; }

  void Hide() override {
    if (!this->IsValid()) return;
    hiddenByCaller_ = true;
    _isBannerShowing = false;
    if (auto network = this->Network()) network->HideBanner(this->Id());
  }

  void Destroy() override {
    if (!this->IsValid()) return;
    _isBannerShowing = false;
    hasView_ = false;
    if (auto network = this->Network()) network->DestroyBanner(this->Id());
  }

  float GetBannerHeight() override {
    auto network = this->Network();
    return hasView_ && network ? network->BannerHeight(this->Id()) : 0.0f;
  }

  // Offered for an app-open ad shown over the banner: hide it meanwhile, then bring it back.
  void OnWaitAppOpenDisplayed() {
    _previousBannerShowStatus = _isBannerShowing;
    if (_isBannerShowing) Hide();
  }
  void OnWaitAppOpenClosed() {
    if (_previousBannerShowStatus) Show();
  }

 protected:
  platform::BannerPosition NetworkPosition() const {
    return position == EBannerPosition::Top ? platform::BannerPosition::Top : platform::BannerPosition::Bottom;
  }
  bool HasView() const { return hasView_; }

  // Puts the loaded view on screen, unless a caller hid the banner.
  void ShowView() {
    auto network = this->Network();
    if (!hasView_ || !network) return;
    if (hiddenByCaller_) {
      network->HideBanner(this->Id());
      return;
    }
    network->ShowBanner(this->Id(), ViewCallbacks());
    _isBannerShowing = true;
  }

  void OnNetworkLoaded() override {
    hasView_ = true;
    ShowView();
    NetworkBase::OnNetworkLoaded();
  }

  bool _isBannerShowing = false;
  bool _previousBannerShowStatus = false;

 private:
  platform::AdShowCallbacks ViewCallbacks() {
    platform::AdShowCallbacks callbacks;
    auto alive = std::weak_ptr<int>(viewLife_);
    callbacks.onDisplayed = [this, alive] {
      if (alive.expired()) return;
      this->CallDisplayed();
      this->TrackEventShowAds(this->ShowSource());
    };
    callbacks.onClosed = [this, alive] {
      if (!alive.expired()) this->InvokeClose();
    };
    callbacks.onClicked = [this, alive] {
      if (alive.expired()) return;
      this->TrackEventClickAds(this->Id(), this->ShowSource());
      AdStatic::BlockAppOpen(true);
      AdStatic::SetTimeShowAds();
    };
    callbacks.onPaid = [this, alive](const platform::AdRevenue& revenue) {
      if (!alive.expired()) this->ReportPaid(revenue, RevenueFormatText(EAdUnitType::Banner));
    };
    return callbacks;
  }

  bool hasView_ = false;
  bool hiddenByCaller_ = false;
  std::shared_ptr<int> viewLife_ = std::make_shared<int>(0);
};

}  // namespace Vantor::Monetization
