#pragma once
// The rewards on the way from level to level: a coin reward at levels 12, 20, 28, ... (4 + 8k)
// and, for each kind of skin, the next item that becomes available by level. The end screen
// shows how far the player is from them and opens a reward when a win reaches it.
//
// Every reward pays once. What was paid is stored per kind (the coin reward and the four item
// kinds), as the last level whose rewards of that kind have been handed out: a win that leaves
// the level where it was (a special level) finds nothing new to pay, and a reward whose level
// was jumped over without a win (a skip, a level set by hand) is still due at the next win.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playerdata/items/BaseItemConfig.h"

namespace nController::nUnlockProgress {

using nDataConfig::nItemConfig::BaseItemConfig;
using nDataConfig::nItemConfig::eItemType;
using ItemPtr = std::shared_ptr<const BaseItemConfig>;

// The coin reward levels: 12, 20, 28, ...
inline constexpr int kFirstCoinLevel = 12;
inline constexpr int kCoinLevelStep = 8;
// The coin reward shows from this level on (the first two levels show only skins).
inline constexpr int kFirstLevelShowingCoin = 3;

// The first coin reward level above `paidLevel`.
int NextCoinLevel(int paidLevel);

// The first record of `catalogue`, in catalogue order, that is not sold for coins and whose
// level is above `paidLevel`; none when there is no such record.
ItemPtr NextPrize(const std::vector<ItemPtr>& catalogue, int paidLevel);

// The kinds of skin prize, in the order their bars show.
inline constexpr std::array<eItemType, 4> kPrizeKinds = {eItemType::Tube, eItemType::Theme, eItemType::Ball,
                                                         eItemType::Lid};

struct PrizeChoice {
  std::array<ItemPtr, 4> prizes;  // by kPrizeKinds
  // With all four prizes: the farthest (the largest level, the earlier kind on a tie), which is
  // left out of the bars.
  std::optional<size_t> farthest;
  std::vector<ItemPtr> showItems;  // the prizes the bars show, in kind order
};
// Chooses the bars' prizes from the next prize of each kind (none where a kind has none).
PrizeChoice ChoosePrizes(const std::array<ItemPtr, 4>& prizes);

// One reward track: the coin reward, or one kind of skin.
enum class Track { Coin, Tube, Theme, Ball, Lid };
Track TrackOf(eItemType kind);
const char* TrackName(Track track);  // the suffix of its stored key

// The last level whose rewards of `track` have been handed out; `level` - 1 when nothing is
// stored yet (a player who never had a reward of that track: nothing was jumped over).
int PaidLevel(Track track, int level);
// Marks the rewards of `track` handed out up to `level` (never moves the mark back).
void MarkPaid(Track track, int level);

// The numbers one bar shows for a win at `level` towards `target`: it fills from `prevLevel`
// to `currentLevel` of `target` (a win at the level of a reward jumped over shows it full).
struct BarLevels {
  int prevLevel = 0;
  int currentLevel = 0;
  int target = 1;
  bool Reached() const { return currentLevel >= target; }
};
BarLevels LevelsFor(int level, int paidLevel, int target);

}  // namespace nController::nUnlockProgress
