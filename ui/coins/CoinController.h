#pragma once
// The coin counter and every change of the coin balance. The balance is stored at once; only
// the counter lags behind it: either coins fly in one by one, each adding its share to the
// number shown (rewards), or the number counts over twenty frames (purchases). Changes that
// overlap, and writes of the balance by other code, all end on the stored balance. The counter
// shows on the screens it is listed for and hides on every other.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "ui/panels/PanelUI.h"
#include "ui/toolkit/Singleton.h"

namespace eng {
class UIText;
}

namespace nUI::nButtonCoin {

class CoinController : public lib::tarn::sSingleton<CoinController> {
 public:
  using PanelUI = lib::tarn::UI::BaseUI::PanelUI;

  static constexpr int kFlyingCoins = 20;  // coins launched by one FlyCoinVfx
  static constexpr int kCountFrames = 20;  // frames one AnimateCoinVfx counts over
  static constexpr float kSpawnRadius = 20;    // canvas units around the start
  static constexpr float kScatterRadius = 150;  // canvas units of the burst
  static constexpr float kScatterSeconds[2] = {0.3f, 0.8f};
  static constexpr float kHoldSeconds[2] = {0.1f, 0.6f};
  static constexpr float kFlySeconds[2] = {0.4f, 0.7f};
  static constexpr float kPunchScale = 1.12f;   // the counter's coin as a coin lands in it
  static constexpr float kPunchSeconds = 0.12f;

  // Set before the controller starts.
  std::vector<eng::Ref<PanelUI>> showCoinPanels;  // the screens the counter is visible on
  // Where the counter stands on each of those screens (the same order; none: where it was put).
  std::vector<eng::Ref<eng::Object>> counterSlots;
  eng::Object* btnCoin = nullptr;                  // the counter
  eng::Object* coinTarget = nullptr;               // where flying coins land (btnCoin when unset)
  std::string flyingCoinTemplate;                  // the template path of one flying coin
  eng::UIText* txtCoinAmount = nullptr;            // the counter's number

  // The number on the counter while it trails the stored balance.
  double animateCoinAmount = 0;

  // Shows the stored balance.
  void UpdateCoinAmount();
  // Changes the balance by `coinValue` and flies coins from `position` (a world position: a
  // tube's, or a UI element's UIRect::WorldPosition) to the counter. The coins are drawn below
  // `layer` when given (a pop-up paying coins has them fly over itself), else below the counter.
  void FlyCoinVfx(int coinValue, eng::Vec3 position, eng::Object* layer = nullptr);
  // Changes the balance by `coinValue` and counts the counter's number to it.
  void AnimateCoinVfx(int coinValue);
  // Shows the counter when any listed screen shows, hides it otherwise.
  void CheckShowBtnCoin();

  // Whether some change is still being played on the counter.
  bool IsAnimating() const { return sharesLeft_ > 0; }
  size_t FlyingCoinCount() const;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnSingletonDestroy() override;

 private:
  // Announces the change, stores the new balance and returns the change actually made (the
  // balance stays within its range). The counter's number carries on from what it shows.
  int ChangeBalance(int coinValue, int shares);
  void LaunchCoin(double share, eng::Vec3 position, eng::Object& layer);
  void FlyToCounter(eng::Ref<eng::Object> coin, double share);
  void OnBalanceWritten();
  void AddShare(double share);
  void PunchTarget();
  void ShowAmount(double amount);
  eng::Routine CountFrames(double step);
  eng::Object& Target() const { return coinTarget ? *coinTarget : *btnCoin; }
  void StopAnimations();
  // The slot of the first listed screen that shows and has one, or none.
  eng::Object* ShownSlot() const;
  // Puts the counter over `slot`, kept to the slot's side, so it widens away from the edge.
  void PlaceOver(const eng::Object& slot);

  std::vector<eng::Subscription> panelSubscriptions_;
  eng::Subscription balanceWrites_;
  int knownBalance_ = 0;        // the balance as this controller last saw it
  bool writingBalance_ = false;  // the write under way is this controller's own
  std::vector<eng::Ref<eng::Object>> flyingCoins_;
  double unshown_ = 0;  // the part of the changes the counter does not show yet
  int sharesLeft_ = 0;  // coins in flight and frames left to count
};

}  // namespace nUI::nButtonCoin
