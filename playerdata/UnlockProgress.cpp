/*
 * Works out which level rewards come next, how far a win fills each bar and what has been paid.
 * Each track's paid mark is the base: the next reward is sought above it, LevelsFor turns mark and
 * target into bar numbers, and MarkPaid raises it. A caller must look up the due reward before
 * raising the mark, or that reward is no longer found. The marks live in the settings store; the
 * other functions keep no state.
 */
#include "playerdata/UnlockProgress.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "playerdata/PrefsValue.h"
#include "playerdata/StoreLayout.h"

namespace nController::nUnlockProgress {

namespace {

lib::tarn::PersistentDataObject::PrefsValueAdditionSuffixes<int>& PaidLevels() {
  // The default -1 can mean "nothing stored" because MarkPaid writes nothing below 0.
  static lib::tarn::PersistentDataObject::PrefsValueAdditionSuffixes<int> holder(StoreLayout::kUnlockProgressPaid, -1);
  return holder;
}

}  // namespace

int NextCoinLevel(int paidLevel) {
  if (paidLevel < kFirstCoinLevel) return kFirstCoinLevel;
  // The division rounds down and the + 1 steps past the mark: 19 paid gives 20, and 20 paid gives
  // 28.
  const int stepsPast = (paidLevel - kFirstCoinLevel) / kCoinLevelStep + 1;
  return kFirstCoinLevel + stepsPast * kCoinLevelStep;
}

ItemPtr NextPrize(const std::vector<ItemPtr>& catalogue, int paidLevel) {
  for (const ItemPtr& record : catalogue)
    if (record && record->unlockType != nDataConfig::eUnlockType::Coin && record->levelUnlock > paidLevel) return record;
  return nullptr;
}

PrizeChoice ChoosePrizes(const std::array<ItemPtr, 4>& prizes) {
  PrizeChoice choice;
  choice.prizes = prizes;
  const bool all = std::all_of(prizes.begin(), prizes.end(), [](const ItemPtr& p) { return p != nullptr; });
  if (all) {
    size_t farthest = 0;
    for (size_t i = 1; i < prizes.size(); ++i)
      if (prizes[i]->levelUnlock > prizes[farthest]->levelUnlock) farthest = i;  // a tie keeps the earlier kind
    choice.farthest = farthest;
    eng::Log::Info("farthestItem " + std::to_string(prizes[farthest]->levelUnlock));
  }
  // An empty `farthest` differs from every index, so when a kind has no prize, all the others are
  // shown.
  for (size_t i = 0; i < prizes.size(); ++i)
    if (prizes[i] && choice.farthest != i) choice.showItems.push_back(prizes[i]);
  return choice;
}

Track TrackOf(eItemType kind) {
  switch (kind) {
    case eItemType::Tube: return Track::Tube;
    case eItemType::Theme: return Track::Theme;
    case eItemType::Ball: return Track::Ball;
    case eItemType::Lid: return Track::Lid;
    case eItemType::None: break;
  }
  return Track::Coin;
}

const char* TrackName(Track track) {
  switch (track) {
    case Track::Coin: return "Coin";
    case Track::Tube: return "Tube";
    case Track::Theme: return "Theme";
    case Track::Ball: return "Ball";
    case Track::Lid: return "Lid";
  }
  return "Coin";
}

int PaidLevel(Track track, int level) {
  const int stored = PaidLevels().GetValue(TrackName(track));
  // At level 12 this gives 11, so a reward at 12 is due but one at 10 is not.
  if (stored < 0) return level - 1;  // nothing stored (or a damaged negative mark)
  return std::min(stored, StoreLayout::kLevelCap);
}

void MarkPaid(Track track, int level) {
  const char* name = TrackName(track);
  if (PaidLevels().HasKey(name) && PaidLevels().GetValue(name) >= level) return;
  PaidLevels().SetValue(name, std::clamp(level, 0, StoreLayout::kLevelCap));
}

BarLevels LevelsFor(int level, int paidLevel, int target) {
  BarLevels bar;
  bar.target = std::max(target, 1);
  // Level 25 with 12 paid and target 20 fills from 12 to 20; level 9 with the same mark stays at
  // 9.
  bar.prevLevel = std::min(paidLevel, level);
  bar.currentLevel = std::min(level, bar.target);
  if (bar.prevLevel > bar.currentLevel) bar.prevLevel = bar.currentLevel;
  return bar;
}

}  // namespace nController::nUnlockProgress
