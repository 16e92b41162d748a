#include "ui/coins/CoinController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/Tween.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "framework/utilities/Math.h"
#include "playerdata/PersistentData.h"
#include "playerdata/StoreLayout.h"
#include "ui/coins/EventEarnCoin.h"

namespace nUI::nButtonCoin {
namespace {

using nController::PersistentData;

// A point uniformly inside a circle of `radius` around the origin.
eng::Vec2 RandomInCircle(float radius) {
  const float angle = eng::Random::Range(0, 2 * eng::kPi);
  const float distance = radius * std::sqrt(eng::Random::Range(0, 1));
  return {distance * std::cos(angle), distance * std::sin(angle)};
}

float RandomIn(const float (&range)[2]) { return eng::Random::Range(range[0], range[1]); }

}  // namespace

void CoinController::Start() {
  UpdateCoinAmount();
  knownBalance_ = PersistentData::Coin().Value();
  balanceWrites_ = PersistentData::Coin().onValueChange.Connect([this] { OnBalanceWritten(); });
  for (auto& panel : showCoinPanels) {
    if (!panel) continue;
    panelSubscriptions_.push_back(panel->onShow.Connect([this] { CheckShowBtnCoin(); }));
    panelSubscriptions_.push_back(panel->onHide.Connect([this] { CheckShowBtnCoin(); }));
  }
  CheckShowBtnCoin();
}

void CoinController::OnEnable() { UpdateCoinAmount(); }

void CoinController::OnDisable() { StopAnimations(); }

void CoinController::OnSingletonDestroy() {
  panelSubscriptions_.clear();
  balanceWrites_.Reset();
  StopAnimations();
}

void CoinController::LateUpdate() {
  // A screen moves its slot when the window changes shape; the counter goes with it.
  if (btnCoin && btnCoin->ActiveSelf())
    if (eng::Object* slot = ShownSlot()) PlaceOver(*slot);
}

eng::Object* CoinController::ShownSlot() const {
  for (size_t i = 0; i < showCoinPanels.size() && i < counterSlots.size(); ++i)
    if (showCoinPanels[i] && showCoinPanels[i]->IsShow && counterSlots[i]) return counterSlots[i].Get();
  return nullptr;
}

void CoinController::PlaceOver(const eng::Object& slot) {
  const auto* slotRect = slot.GetComponent<eng::UIRect>();
  auto* counter = btnCoin->GetComponent<eng::UIRect>();
  const auto* parent = counter ? counter->ParentRect() : nullptr;
  if (!slotRect || !counter || !parent) return;
  const eng::Rect area = slotRect->CanvasRect();
  const eng::Rect within = parent->CanvasRect();
  const bool left = slotRect->AnchorMin().x < 0.5f;
  const eng::Vec2 pivot{left ? 0.0f : 1.0f, 0.5f};
  const eng::Vec2 position{(left ? area.x : area.x + area.w) - within.x, area.y + area.h / 2 - within.y};
  // Set only when it moves: an unchanged counter costs the frame nothing to draw.
  if (counter->AnchorMin() == eng::Vec2{0, 0} && counter->AnchorMax() == eng::Vec2{0, 0} && counter->Pivot() == pivot &&
      counter->AnchoredPosition() == position)
    return;
  counter->SetAnchors({0, 0}, {0, 0});
  counter->SetPivot(pivot);
  counter->SetAnchoredPosition(position);
}

void CoinController::UpdateCoinAmount() {
  if (txtCoinAmount) txtCoinAmount->SetText(std::to_string(PersistentData::Coin().Value()));
}

void CoinController::CheckShowBtnCoin() {
  if (!btnCoin) return;
  const bool shown = std::any_of(showCoinPanels.begin(), showCoinPanels.end(),
                                 [](const eng::Ref<PanelUI>& panel) { return panel && panel->IsShow; });
  btnCoin->SetActive(shown);
  if (!shown) return;
  if (eng::Object* slot = ShownSlot()) PlaceOver(*slot);
  // A change still playing keeps its place on the counter instead of jumping to the end.
  if (IsAnimating())
    ShowAmount(animateCoinAmount);
  else
    UpdateCoinAmount();
}

int CoinController::ChangeBalance(int coinValue, int shares) {
  EventEarnCoin::Trigger(coinValue < 0 ? EventEarnCoin::EarnType::Spent : EventEarnCoin::EarnType::Earn);
  auto& coin = PersistentData::Coin();
  const int before = coin.Value();
  const int after = int(std::clamp<int64_t>(int64_t(before) + coinValue, 0, nController::StoreLayout::kCoinCap));
  // The counter carries on from the number it shows: when an earlier change is still playing,
  // its remaining shares land on top of this one and the counter still ends on the balance.
  animateCoinAmount = double(before) - unshown_;
  knownBalance_ = after;
  writingBalance_ = true;
  coin.Value(after);
  writingBalance_ = false;
  unshown_ += after - before;
  sharesLeft_ += shares;
  return after - before;
}

// Another writer (a developer tool) changed the balance: the counter takes the difference on
// board at once, so it still ends on the stored balance.
void CoinController::OnBalanceWritten() {
  if (writingBalance_) return;
  const int balance = PersistentData::Coin().Value();
  animateCoinAmount += balance - knownBalance_;
  knownBalance_ = balance;
  if (IsAnimating())
    ShowAmount(animateCoinAmount);
  else
    UpdateCoinAmount();
}

void CoinController::FlyCoinVfx(int coinValue, eng::Vec3 position, eng::Object* layer) {
  if (!btnCoin) {
    eng::Log::Error("CoinController has no coin counter: the balance changes without coins flying");
    AddShare(ChangeBalance(coinValue, 1));
    return;
  }
  const int change = ChangeBalance(coinValue, kFlyingCoins);
  const double share = double(change) / kFlyingCoins;
  for (int i = 0; i < kFlyingCoins; ++i) LaunchCoin(share, position, layer ? *layer : GetObject());
}

void CoinController::LaunchCoin(double share, eng::Vec3 position, eng::Object& layer) {
  eng::Object* coin = GetObject().GetWorld().Instantiate(flyingCoinTemplate, &layer, position);
  if (!coin) {  // logged by the world; the share lands at once so the counter still ends right
    AddShare(share);
    return;
  }
  coin->SetActive(true);
  auto& rect = eng::RequireRect(*coin);
  rect.SetWorldPosition(position);
  rect.SetAnchoredPosition(rect.AnchoredPosition() + RandomInCircle(kSpawnRadius));
  std::erase_if(flyingCoins_, [](const eng::Ref<eng::Object>& landed) { return !landed; });
  flyingCoins_.push_back(coin);

  const eng::Vec2 burst = rect.AnchoredPosition() + RandomInCircle(kScatterRadius);
  eng::Ref<eng::UIRect> rectRef(&rect);
  eng::Ref<eng::Object> coinRef(coin);
  eng::TweenSystem::Instance()
      .To([rectRef] { return eng::Vec3(rectRef->AnchoredPosition()); },
          [rectRef](eng::Vec3 p) { rectRef->SetAnchoredPosition({p.x, p.y}); }, eng::Vec3(burst), RandomIn(kScatterSeconds))
      .SetEase(eng::Ease::OutBack)
      .SetTarget(coin)
      .OnComplete([this, coinRef, share] { FlyToCounter(coinRef, share); });
}

// The flight ends on the counter wherever it is on screen when the coin gets there (the
// camera may zoom for a new level while coins are in the air), so it runs in screen space.
void CoinController::FlyToCounter(eng::Ref<eng::Object> coin, double share) {
  if (!coin) return;
  eng::Ref<eng::UIRect> rect(&eng::RequireRect(*coin));
  eng::Ref<eng::UIRect> target(&eng::RequireRect(Target()));
  auto start = std::make_shared<std::optional<eng::Vec2>>();
  eng::TweenSystem::Instance()
      .Progress(
          [rect, target, start](float progress) {
            if (!rect) return;
            if (!*start) *start = rect->ScreenPosition();
            const eng::Vec2 end = target ? target->ScreenPosition() : **start;
            rect->SetScreenPosition(**start + (end - **start) * progress);
          },
          RandomIn(kFlySeconds))
      .SetDelay(RandomIn(kHoldSeconds))
      .SetEase(eng::Ease::InBack)
      .SetTarget(coin.Get())
      .OnComplete([this, coin, share] {
        if (coin) GetObject().GetWorld().Destroy(*coin);
        AddShare(share);
        PunchTarget();
      });
}

// The counter's coin swells a little as each coin lands in it and settles back.
void CoinController::PunchTarget() {
  eng::Transform& target = Target().GetTransform();
  eng::DOKill(target);
  target.SetLocalScale({kPunchScale, kPunchScale, 1});
  eng::DOScale(target, 1.0f, kPunchSeconds).SetEase(eng::Ease::OutQuad);
}

void CoinController::AnimateCoinVfx(int coinValue) {
  const int change = ChangeBalance(coinValue, kCountFrames);
  StartRoutine(CountFrames(double(change) / kCountFrames));
}

eng::Routine CoinController::CountFrames(double step) {
  for (int frame = 0; frame < kCountFrames; ++frame) {
    AddShare(step);
    co_await eng::NextFrame();
  }
}

void CoinController::AddShare(double share) {
  animateCoinAmount += share;
  unshown_ -= share;
  if (sharesLeft_ > 0 && --sharesLeft_ == 0) unshown_ = 0;  // no rounding dust left behind
  ShowAmount(animateCoinAmount);
}

void CoinController::ShowAmount(double amount) {
  if (txtCoinAmount) txtCoinAmount->SetText(std::to_string(int64_t(Vantor::Math::Round(amount))));
}

size_t CoinController::FlyingCoinCount() const {
  return size_t(std::count_if(flyingCoins_.begin(), flyingCoins_.end(),
                              [](const eng::Ref<eng::Object>& coin) { return coin && !coin->IsDestroyPending(); }));
}

// Coins stop with the controller; the counter shows the stored balance when it is back.
void CoinController::StopAnimations() {
  for (auto& coin : flyingCoins_)
    if (coin) {
      eng::TweenSystem::Instance().KillTarget(coin.Get());
      if (!coin->IsDestroyPending() && !GetObject().IsDestroyPending()) GetObject().GetWorld().Destroy(*coin);
    }
  flyingCoins_.clear();
  StopAllRoutines();
  unshown_ = 0;
  sharesLeft_ = 0;
}

}  // namespace nUI::nButtonCoin
