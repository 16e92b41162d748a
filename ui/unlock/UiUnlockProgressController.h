#pragma once
// The unlock progress on the end screen: how far the player is from the next rewards. One bar
// towards the next coin reward (from level 3 on) and up to three bars towards the next skins;
// each pops in, then fills from the level before the win to the level after it. A bar that
// reaches its target queues its reward on the end screen's reward chain: the coin wheel for the
// coin bar, the unlock pop-up for a skin bar. The rewards then open one after another.
//
// Each kind of reward pays once (see playerdata/UnlockProgress.h): a bar fills from the level
// its track was last paid for, so a win that leaves the level where it was moves nothing and
// pays nothing, and a reward jumped over without a win is shown full and paid at the next win.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "playerdata/UnlockProgress.h"

namespace eng {
class UIImage;
class UIText;
}  // namespace eng
namespace nLocalization {
class LocalizedLabel;
}
namespace nUI {
class EndgameRewardChain;
}

namespace nUI::nUnlockProgress {

using nController::nUnlockProgress::ItemPtr;
using nController::nUnlockProgress::Track;

// One bar: its prize, the target level, and "previous/target" on the bar.
class UiUnlockProgressEndGame : public eng::Component {
 public:
  static constexpr float kFillSeconds = 0.5f;
  static constexpr float kPopSeconds = 0.5f;

  eng::UIImage* imgFill = nullptr;  // the bar, filled horizontally
  eng::UIText* txtProgress = nullptr;
  nLocalization::LocalizedLabel* txtRequireLevel = nullptr;  // the target level as its value
  float currentProgress = 0;  // the fill before the animation
  int prevLevel = 0;
  int currentLevel = 0;
  int nextLevel = 1;
  std::function<void()> onAnimateDone;  // the bar's reward flow has ended

  // Set by the controller: where the reward is queued (none: it opens at once), its track,
  // and the level it pays through.
  EndgameRewardChain* rewardChain = nullptr;
  Track track = Track::Coin;
  int payLevel = 0;

  // The level after the win, and the one the bar fills from (by default the level before it).
  void SetCurrentLevel(int current);
  void SetCurrentLevel(int current, int previous);
  void SetUnlockLevel(int nextLevelToUnlock);
  // Fills the bar to currentLevel of nextLevel; reaching it opens (or queues) the reward.
  void Animate();
  bool Filling() const;
  // Scales the bar in from nothing after `delay` seconds.
  void PopIn(float delay);

  // Opens the bar's reward and calls onClose once it has closed (the base has none).
  virtual void ShowPopupUnlock(std::function<void()> onClose);
  // The reward's name in the log, and its button that closes it without an ad.
  virtual std::string RewardName() const { return "reward"; }
  virtual eng::Object* RewardAnswerButton() const { return nullptr; }

 private:
  void OnFilled();
  void QueueReward();

  eng::Tween fill_;
  uint64_t chainTicket_ = 0;
};

// The coin bar: its reward is the coin wheel.
class UiUnlockProgressCoinItem : public UiUnlockProgressEndGame {
 public:
  void ShowPopupUnlock(std::function<void()> onClose) override;
  std::string RewardName() const override { return "coin wheel"; }
  eng::Object* RewardAnswerButton() const override;
};

// How a skin bar reaches the unlock pop-up: `open` shows it for an item and calls its close
// callback once it has closed; `answerButton` is its button that closes it without an ad.
struct UnlockPopupDoor {
  std::function<void(const ItemPtr& item, std::function<void()> onClose)> open;
  std::function<eng::Object*()> answerButton;
};

// A skin bar: its reward is the unlock pop-up of its item.
class UiUnlockProgressSkinItem : public UiUnlockProgressEndGame {
 public:
  static constexpr float kFullFrameSize = 185;
  static constexpr float kPreviewSize = 150;

  // Installed with the scene; without it a reached skin is only logged.
  static inline UnlockPopupDoor unlockPopup;

  ItemPtr itemUnlock;
  eng::UIImage* imgPrize = nullptr;

  // Shows the item's preview (larger for full-frame previews) and targets its level.
  void SetItem(const ItemPtr& item);
  void ShowPopupUnlock(std::function<void()> onClose) override;
  std::string RewardName() const override;
  eng::Object* RewardAnswerButton() const override;
};

class UiUnlockProgressController : public eng::Component {
 public:
  static constexpr float kFirstPopDelay = 0.2f;
  static constexpr float kPopDelayStep = 0.2f;
  // The display keeps clear of the board behind the end screen: when the board reaches below
  // its top it sinks (at most `sinkRoom` canvas units, the room above Next) and shrinks to the
  // band left, never below kLeastScale.
  static constexpr float kLeastScale = 0.6f;
  static constexpr float kBoardGap = 16;  // canvas units between the board and the display
  float sinkRoom = 0;

  UiUnlockProgressCoinItem* itemCoin = nullptr;
  std::vector<UiUnlockProgressSkinItem*> itemSkins;
  int level = 0;
  bool isShowCoin = false;
  ItemPtr prizeTube, prizeTheme, prizeBall, prizeLid;
  std::vector<ItemPtr> showItems;
  std::function<void()> onAnimateDone;
  EndgameRewardChain* rewardChain = nullptr;  // where the bars queue their rewards

  // Builds the display for a win that brought the player to `level`.
  void ShowUnlockProgress(int level);
  // Fills the shown bars, and calls onDone at once (it does not wait for them).
  void AnimateProgress(std::function<void()> onDone);
  // Some shown bar is still filling.
  bool Animating() const;

  void LateUpdate() override;

 private:
  // Places and sizes the display in the band between the board's lowest edge and the room
  // below its slot.
  void KeepClearOfTheBoard();
  void ChoosePrizes();
  void ShowCoinBar(float& delay);
  void ShowSkinBars(float& delay);

  // Tracks without a bar this time, and the level each is settled to when the bars fill.
  std::vector<std::pair<Track, int>> unshownTracks_;
};

// The display in `slot`: the coin bar and three skin bars side by side.
UiUnlockProgressController& BuildUnlockProgress(eng::Object& slot);

}  // namespace nUI::nUnlockProgress
