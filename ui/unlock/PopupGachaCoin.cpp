/*
 * Builds the wheel's card and runs an opening of it from the swinging needle to one payment and
 * the delayed close. Both buttons stop the needle and lead to Collect: the ad button with the
 * multiplier under the stopped needle, the other with 1. adPending_ and collected_ together block
 * further clicks; SShow clears both, and a failed ad clears the first so the needle can swing on.
 * baseCoinEarn has to be set before SShow, which copies it to the wheel: Collect pays from the
 * pop-up's own value, and a later change would make the offered and the paid amounts differ.
 */
#include "ui/unlock/PopupGachaCoin.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "monetization/SdkBridge.h"
#include "playerdata/PersistentData.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/coins/CoinArt.h"
#include "ui/coins/CoinController.h"
#include "ui/notification/EventNotification.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/PopupLayout.h"
#include "ui/popup/PopupArt.h"
#include "ui/unlock/GachaCoin.h"
#include "ui/unlock/UnlockArt.h"

namespace nUI::nGacha {

namespace layout = nUI::nPopupLayout;
namespace art = nUI::nUnlockProgress::art;
using nController::SdkBridge;
using nUI::nEndGame::nGachaCoin::GachaCoin;

namespace {

constexpr float kCardHeight = 1200;
constexpr float kHubY = 10;             // the wheel's centre, from the card's centre
constexpr float kNeedleLength = 300;
// Midway between the ring's two radii, so a label sits in the middle of the band.
constexpr float kLabelRadius = (art::kWheelInner + art::kWheelOuter) / 2;
constexpr float kAmountY = -100;
constexpr float kClaimY = -275, kClaimHeight = 150;
constexpr float kContinueY = -455, kContinueHeight = 120;
constexpr float kButtonWidth = 660;
constexpr float kDimLiftSeconds = 0.3f;

// Anchored at the parent's centre; the pivot is the point of the picture that lands on `position`
// and about which it turns. Raycasts are off so that a picture does not catch clicks.
eng::UIImage& AddPicture(eng::Object& parent, const char* name, eng::PicturePtr picture, eng::Vec2 pivot,
                         eng::Vec2 position, eng::Vec2 size) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  eng::RequireRect(object).Place({0.5f, 0.5f}, pivot, position, size);
  auto& image = object.AddComponent<eng::UIImage>(std::move(picture));
  image.SetRaycastTarget(false);
  return image;
}

// The half ring, a highlight over each zone with its multiplier, and the needle on top.
GachaCoin& BuildWheel(eng::Object& window) {
  const eng::Vec2 ringSize{art::WheelPictureWidth(), art::WheelPictureHeight()};
  // Lifts the pivot kWheelMargin above the picture's lower edge, given as a fraction of its
  // height, so the ring is placed by the same centre as the needle and the labels.
  const eng::Vec2 ringPivot{0.5f, art::kWheelMargin / art::WheelPictureHeight()};
  auto& wheel = nPanelArt::AddHolder(window, "Wheel", nPanelArt::Centre({0, kHubY}, {0, 0}));
  AddPicture(wheel, "Ring", art::WheelRing(), ringPivot, {0, 0}, ringSize);
  auto& gacha = wheel.AddComponent<GachaCoin>();
  // Addresses of the wheel's fields, so the loop can fill them; the order has to follow the zones,
  // index 0 being x2.
  eng::Object** groups[] = {&gacha.groupX2, &gacha.groupX3, &gacha.groupX4, &gacha.groupX5};
  for (size_t zone = 0; zone < 4; ++zone) {
    const std::string name = "GroupX" + std::to_string(zone + 2);
    eng::PicturePtr lit = art::WheelZoneGlow(zone);
    // Read before the call below, which moves `lit` away and leaves the pointer empty.
    const eng::Vec2 pivot = lit->pivot, size{lit->source.w, lit->source.h};
    auto& glow = AddPicture(wheel, name.c_str(), std::move(lit), pivot, {0, 0}, size);
    glow.GetObject().SetActive(false);
    *groups[zone] = &glow.GetObject();
  }
  // A loop of its own, so the labels are created after all four highlights and lie over them.
  for (size_t zone = 0; zone < 4; ++zone) {
    // Around the middle of the zone, from the left end over the top.
    const float middle = (art::kZoneEdges[zone] + art::kZoneEdges[zone + 1]) / 2 * eng::kPi / 180;
    // The angle is counted from the left end, hence the minus: 0 degrees gives (-radius, 0) and 90
    // degrees gives (0, radius), the top.
    const eng::Vec2 at{-std::cos(middle) * kLabelRadius, std::sin(middle) * kLabelRadius};
    const std::string name = "LabelX" + std::to_string(zone + 2);
    auto& label = nPanelArt::AddLabel(wheel, name.c_str(), nPanelArt::Centre(at, {150, 90}), 64);
    label.text->SetText("\u00d7" + std::to_string(zone + 2));
    label.text->SetOutline(4, eng::Color{0.08f, 0.06f, 0.2f, 0.8f});
  }
  const eng::Vec2 needleSize = art::NeedleSize(kNeedleLength);
  // The pivot lies at the hub and not in the middle of the picture, so turning the transform
  // swings the tip around the wheel's centre.
  auto& needle = AddPicture(wheel, "Needle", art::Needle(kNeedleLength), {art::NeedleHubFraction(kNeedleLength), 0.5f},
                            {0, 0}, needleSize);
  gacha.kim = &needle.GetObject().GetTransform();
  return gacha;
}

}  // namespace

void PopupGachaCoin::Build() {
  const layout::PopupCard card = layout::BuildPopupCard(*this, kCardHeight, 0, "UnlockProgress.WheelTitle", [] {});
  dim_ = card.backdrop->GetComponent<eng::UIImage>();
  // Kept because PayCoins fades the dim to 0 and SShow has to bring back the original value.
  if (dim_) dimAlpha_ = dim_->GetColor().a;
  if (eng::Object* canvas = GetObject().Parent()) coinFlight_ = &nPanelArt::AddStretched(*canvas, "CoinFlight");
  // The wheel is answered by its two buttons only.
  card.closeButton->SetActive(false);
  card.message->SetKey("UnlockProgress.WheelHint");
  card.message->text->SetFontSize(44);
  card.message->text->SetWrap(false);
  card.message->GetObject().AddComponent<nPanelArt::FitText>().fullSize = 44;
  eng::RequireRect(card.message->GetObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -175}, {layout::kCardWidth - 120, 70});

  gachaCoin = &BuildWheel(*card.window);

  auto& amount = nPanelArt::AddHolder(*card.window, "Amount", nPanelArt::Centre({0, kAmountY}, {520, 120}));
  AddPicture(amount, "Coin", nButtonCoin::art::CoinPicture(96, 1), {0.5f, 0.5f}, {-150, 0}, {96, 96});
  auto& amountLabel = nPanelArt::AddLabel(amount, "TxtCoinEarnAds", nPanelArt::Centre({50, 0}, {300, 120}), 96, {},
                                          nPanelArt::kGold);
  txtCoinEarnAds = amountLabel.text.Get();
  txtCoinEarnAds->SetOutline(6, eng::Color{0.45f, 0.18f, 0.02f, 1});
  // The wheel writes into this label and the claim button's label while it moves; Collect writes
  // the final sum into the same one.
  gachaCoin->txtCoinEarnAds = txtCoinEarnAds;

  groupBtn = &nPanelArt::AddStretched(*card.window, "GroupBtn");
  btnClaimAds = &layout::AddCardButton(*groupBtn, "BtnClaimAds", "UnlockProgress.ClaimX", layout::ButtonLook::Positive,
                                       {0, kClaimY}, {kButtonWidth, kClaimHeight}, [this] { ClickCollectAds(); });
  gachaCoin->txtCoinX = nPanelArt::ButtonLabel(*btnClaimAds);
  btnContinue = &layout::AddCardButton(*groupBtn, "BtnContinue", "UnlockProgress.Collect", layout::ButtonLook::Negative,
                                       {0, kContinueY}, {kButtonWidth, kContinueHeight}, [this] { ClickContinue(); });
}

void PopupGachaCoin::SShow() {
  // A second call during an opening would clear collected_ and let the same reward be paid again.
  if (IsShow) return;
  if (dim_) {  // dimmed again after a claim lifted it
    // A fade left from the last claim would go on pulling the alpha to 0 after it is restored.
    eng::TweenSystem::Instance().KillTarget(dim_);
    dim_->SetAlpha(dimAlpha_);
  }
  PanelUI::SShow();
  // A close still pending from an earlier opening would otherwise hide this one too early.
  StopRoutine(hideLater_);
  adPending_ = false;
  collected_ = false;
  if (auto* label = btnContinue ? nPanelArt::ButtonLabel(*btnContinue) : nullptr)
    label->SetValue(std::to_string(baseCoinEarn));
  if (gachaCoin) {
    // Set before the start so the texts show this opening's coins: a base of 40 in the x3 zone
    // reads +120.
    gachaCoin->SetBaseCoin(baseCoinEarn);
    gachaCoin->StartMove();
  }
  if (groupBtn) groupBtn->SetActive(true);
}

void PopupGachaCoin::HHide() {
  if (!IsShow) return;
  if (gachaCoin) gachaCoin->StopMove();
  PanelUI::HHide();
  // Both callbacks are taken off before the call, because `close` may lead to a new opening that
  // installs its own. Dropping onCollect also means an opening closed without a claim marks
  // nothing as paid.
  auto close = std::move(onClose);
  onClose = nullptr;
  onCollect = nullptr;
  if (close) close();
}

void PopupGachaCoin::ClickCollectAds() {
  if (!IsShow || Busy()) return;
  // Stopped before the ad, so the angle read when the ad ends is still the one the player chose.
  if (gachaCoin) gachaCoin->StopMove();
  // Set before the request, so a callback that comes at once finds the answer pending.
  adPending_ = true;
  // With no ad ready the bridge itself tells the player; a later failure is told here.
  const bool bridgeTells = !SdkBridge::IsRewardAdsReady();
  eng::Ref<PopupGachaCoin> self(this);
  SdkBridge::ShowRewarded(
      [self] {
        // Clearing adPending_ makes a repeated callback do nothing; the Ref covers a pop-up
        // destroyed during the ad.
        if (!self || !self->adPending_) return;
        self->adPending_ = false;
        // With a base of 40 and the needle stopped at -100 degrees the zone is x4, so 160 coins
        // are paid.
        self->Collect(self->gachaCoin ? self->gachaCoin->GetValue() : 1);
      },
      [self, bridgeTells] {
        if (!bridgeTells) nUI::nNotification::EventNotification::TriggerAdsNotAvailable();
        if (!self || !self->adPending_) return;
        self->adPending_ = false;
        if (self->gachaCoin && self->IsShow) self->gachaCoin->ContinueMove();
      },
      kAdPlacement);
}

void PopupGachaCoin::ClickContinue() {
  if (!IsShow || Busy()) return;
  if (gachaCoin) gachaCoin->StopMove();
  Collect(1);
}

void PopupGachaCoin::Collect(int multiplier) {
  if (collected_) return;
  // Set before anything is paid, so a call arriving from one of the callbacks below returns at
  // once.
  collected_ = true;
  const int coins = multiplier * baseCoinEarn;
  // The label may still show the zone's sum: without an ad it can read +200 under x5 while 40 are
  // paid.
  if (txtCoinEarnAds) txtCoinEarnAds->SetText("+" + std::to_string(coins));
  eng::Log::Info("Coin wheel pays " + std::to_string(coins) + " (x" + std::to_string(multiplier) + ")");
  {
    // The reward marked handed out and its coins reach the store together: a process killed in
    // between would otherwise keep the mark without the coins, and the reward would be lost.
    eng::SettingsTransaction together;
    if (auto collect = std::move(onCollect)) {
      // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
      onCollect = nullptr;
      collect(coins);
    }
    PayCoins(coins);
  }
  if (groupBtn) groupBtn->SetActive(false);
  StopRoutine(hideLater_);
  // The handle is kept so that the next SShow can cancel the wait.
  hideLater_ = StartRoutine(corouHideLater());
}

void PopupGachaCoin::PayCoins(int coins) {
  if (auto* coinController = nButtonCoin::CoinController::gInstance) {
    // The coins start at the amount label, or at the origin if there is none.
    const eng::Vec3 from = txtCoinEarnAds ? eng::RequireRect(txtCoinEarnAds->GetObject()).WorldPosition() : eng::Vec3{};
    coinController->FlyCoinVfx(coins, from, coinFlight_);
    if (dim_) eng::DOFade(*dim_, 0, kDimLiftSeconds).SetEase(eng::Ease::OutSine);
  } else {
    eng::Log::Warning("No coin counter: the wheel's coins are stored without flying");
    auto& balance = nController::PersistentData::Coin();
    // Without a counter the balance is raised directly, so the payment does not depend on the
    // effect.
    balance.Value(balance.Value() + coins);
  }
}

eng::Routine PopupGachaCoin::corouHideLater() {
  co_await eng::WaitSeconds(kHideDelay);
  // Does nothing if the pop-up was closed in the meantime, so onClose is not called twice.
  HHide();
}

PopupGachaCoin& BuildGachaCoinPopup() {
  auto& object = eng::GetWorld().CreateObject("PopupGachaCoin", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  return object.AddComponent<PopupGachaCoin>();
}

}  // namespace nUI::nGacha
