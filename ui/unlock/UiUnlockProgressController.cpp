/*
 * Shows after a win how near the next rewards are and starts the ones that are reached.
 * ShowUnlockProgress picks the prizes and sets up the bars; AnimateProgress has to follow it, as
 * it settles the tracks without a bar and starts the fills. When a fill ends, OnFilled either
 * marks the track paid or queues the reward on the chain. A skin's track is then marked as its
 * pop-up is about to open, the coin track only when the wheel pays. Meanwhile LateUpdate keeps
 * fitting the display under the board.
 */
#include "ui/unlock/UiUnlockProgressController.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformTweens.h"
#include "engine/present/Camera.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "gameplay/TubeContainer.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/coins/CoinArt.h"
#include "ui/panels/EndgameRewardChain.h"
#include "ui/panels/PanelArt.h"
#include "ui/unlock/PopupGachaCoin.h"
#include "ui/unlock/UnlockArt.h"

namespace nUI::nUnlockProgress {

namespace rules = nController::nUnlockProgress;
using namespace nPanelArt;

namespace {

// Wider than a bar (200), which leaves a gap of 10 between neighbours.
constexpr float kColumnWidth = 210;
constexpr eng::Vec2 kBarSize{200, 260};
constexpr float kPrizeY = 8;
constexpr float kPlateSize = 196;
constexpr float kTrackHeight = 46;
constexpr float kTrackY = -100;
constexpr float kRequireY = 112;

// Copies a catalogue's own record type into the common ItemPtr list, so that the four kinds fit in
// one array.
template <class Catalogue>
std::vector<ItemPtr> RecordsOf() {
  const auto& all = Catalogue::GetAll();
  return {all.begin(), all.end()};
}

}  // namespace

// ---------------------------------------------------------------- one bar

void UiUnlockProgressEndGame::SetCurrentLevel(int current) { SetCurrentLevel(current, current - 1); }

// Only stores the numbers; SetUnlockLevel draws them and has to be called afterwards.
void UiUnlockProgressEndGame::SetCurrentLevel(int current, int previous) {
  currentLevel = current;
  prevLevel = previous;
}

void UiUnlockProgressEndGame::SetUnlockLevel(int nextLevelToUnlock) {
  nextLevel = std::max(nextLevelToUnlock, 1);  // a target of 0 would divide by nothing
  // The casts matter, since whole-number division would give 0 below the target. From level 4 with
  // a target of 10 the bar starts at 0.4 and reads "4/10".
  currentProgress = float(prevLevel) / float(nextLevel);
  if (txtRequireLevel) txtRequireLevel->SetValue(std::to_string(nextLevel));
  if (txtProgress) txtProgress->SetText(std::to_string(prevLevel) + "/" + std::to_string(nextLevel));
  if (imgFill) {
    // A fill still running would overwrite the amount set here.
    eng::TweenSystem::Instance().KillTarget(imgFill);
    imgFill->SetFillAmount(currentProgress);
  }
}

void UiUnlockProgressEndGame::PopIn(float delay) {
  eng::Transform& transform = GetObject().GetTransform();
  eng::DOKill(transform);
  // Set at once and not by the tween, so the bar stays invisible during the delay. OutBack grows
  // it slightly past full size before it settles.
  transform.SetLocalScale({0, 0, 1});
  eng::DOScale(transform, eng::Vec3{1, 1, 1}, kPopSeconds).SetDelay(delay).SetEase(eng::Ease::OutBack);
}

void UiUnlockProgressEndGame::Animate() {
  // A fill still under way is settled before it is replaced: the chain would wait for it forever.
  if (Filling() && rewardChain) rewardChain->Settle(chainTicket_);
  // Taken before the fill starts, so the chain knows that a reward may still come from this bar;
  // OnFilled gives the ticket back.
  if (rewardChain) chainTicket_ = rewardChain->Expect();
  // A win can pass the target: level 12 of 10 gives 1.2, which is held at a full bar.
  const float target = std::clamp(float(currentLevel) / float(nextLevel), 0.0f, 1.0f);
  // With no picture to fill, the result is handled straight away and the reward is not lost.
  if (!imgFill) {
    OnFilled();
    return;
  }
  eng::TweenSystem::Instance().KillTarget(imgFill);
  // The bar may be destroyed before the tween completes, so the callback checks a Ref and not
  // `this`.
  eng::Ref<UiUnlockProgressEndGame> self(this);
  fill_ = eng::DOFillAmount(*imgFill, target, kFillSeconds).OnComplete([self] {
    if (self) self->OnFilled();
  });
}

bool UiUnlockProgressEndGame::Filling() const { return fill_.IsActive(); }

void UiUnlockProgressEndGame::OnFilled() {
  if (txtProgress) txtProgress->SetText(std::to_string(currentLevel) + "/" + std::to_string(nextLevel));
  // Decided on the whole levels and not on the fill amount, so rounding cannot withhold a reward.
  if (currentLevel >= nextLevel) {
    eng::Log::Info("Show Unlock");
    QueueReward();
  } else {
    rules::MarkPaid(track, payLevel);  // nothing of this track is due up to the win's level
    if (onAnimateDone) onAnimateDone();
  }
  // Comes last, so the chain is not told that this bar is done while its reward is still to be
  // queued.
  if (rewardChain) rewardChain->Settle(chainTicket_);
}

void UiUnlockProgressEndGame::QueueReward() {
  eng::Ref<UiUnlockProgressEndGame> self(this);
  auto finish = [self] {
    if (self && self->onAnimateDone) self->onAnimateDone();
  };
  // Without a chain nothing has to wait its turn, so the reward opens directly.
  if (!rewardChain) {
    ShowPopupUnlock(finish);
    return;
  }
  EndgameRewardChain::Step step;
  step.name = RewardName();
  step.open = [self, finish](EndgameRewardChain::Closed closed) {
    // The step may open long after it was queued. If the bar is gone by then, the step still has
    // to report itself closed or the chain would stop here.
    if (!self) {
      closed();
      return;
    }
    // The chain is released first, then the bar's owner is told.
    self->ShowPopupUnlock([closed, finish] {
      closed();
      finish();
    });
  };
  // Looked up when asked for, since which button can be pressed depends on the pop-up's state at
  // that moment.
  step.answerButton = [self]() -> eng::Object* { return self ? self->RewardAnswerButton() : nullptr; };
  rewardChain->Add(std::move(step));
}

void UiUnlockProgressEndGame::ShowPopupUnlock(std::function<void()> onClose) {
  // Overrides keep the same rule: whatever happens, onClose is called or handed on, because the
  // chain's step ends with it.
  if (onClose) onClose();
}

// ---------------------------------------------------------------- the coin bar

void UiUnlockProgressCoinItem::ShowPopupUnlock(std::function<void()> onClose) {
  auto* popup = nGacha::PopupGachaCoin::gInstance;
  // A wheel already open holds the callbacks of another reward, which must not be overwritten.
  // Nothing is marked paid on this path, so the reward stays due, and onClose lets the chain go
  // on.
  if (!popup || popup->IsShow) {
    eng::Log::Error("The coin wheel cannot open: its reward waits for the next win");
    if (onClose) onClose();
    return;
  }
  // Copied by value: by the time the wheel pays, the bar may be gone or set up for another win.
  const Track paidTrack = track;
  const int paidLevel = payLevel;
  popup->onClose = std::move(onClose);
  // Marked at the payment and not at the opening, so a wheel closed without a claim leaves the
  // reward due. PopupGachaCoin runs this in the same settings transaction as the coins.
  popup->onCollect = [paidTrack, paidLevel](int) { rules::MarkPaid(paidTrack, paidLevel); };
  popup->SShow();
}

eng::Object* UiUnlockProgressCoinItem::RewardAnswerButton() const {
  auto* popup = nGacha::PopupGachaCoin::gInstance;
  // Null while an ad is running or the coins are already paid, when a press would be ignored
  // anyway.
  return popup && popup->IsShow && !popup->Busy() ? popup->btnContinue : nullptr;
}

// ---------------------------------------------------------------- a skin bar

void UiUnlockProgressSkinItem::SetItem(const ItemPtr& item) {
  itemUnlock = item;
  if (!item) return;
  if (imgPrize) {
    // A preview that cannot be read (logged by the record) leaves the plate empty rather than
    // drawing a blank square.
    eng::PicturePtr preview = item->previewImg.Get();
    imgPrize->GetObject().SetActive(preview != nullptr);
    if (preview) imgPrize->SetPicture(std::move(preview));
    const bool fullSize = item->IsPreviewFullFrame();
    eng::Log::Info(std::string("isFullSize: ") + (fullSize ? "True" : "False"));
    // A full-frame preview is drawn at 185 units, others at 150, inside a plate of 196.
    const float side = fullSize ? kFullFrameSize : kPreviewSize;
    eng::RequireRect(imgPrize->GetObject()).SetSize({side, side});
  }
  // Draws the bar from prevLevel, so SetCurrentLevel has to be called before SetItem.
  SetUnlockLevel(item->levelUnlock);
}

void UiUnlockProgressSkinItem::ShowPopupUnlock(std::function<void()> onClose) {
  // Offered now (a Free item is granted as the pop-up opens); the item stays in the shop.
  rules::MarkPaid(track, payLevel);
  // The track is already marked here, unlike on the coin bar, so a skin whose pop-up cannot open
  // is not queued again at the next win.
  if (!itemUnlock || !unlockPopup.open) {
    eng::Log::Warning("No unlock pop-up to show " + (itemUnlock ? itemUnlock->itemId : std::string("an item")));
    if (onClose) onClose();
    return;
  }
  unlockPopup.open(itemUnlock, std::move(onClose));
}

std::string UiUnlockProgressSkinItem::RewardName() const {
  return "unlock pop-up " + (itemUnlock ? itemUnlock->itemId : std::string());
}

eng::Object* UiUnlockProgressSkinItem::RewardAnswerButton() const {
  // Calling an empty std::function throws, hence the check.
  return unlockPopup.answerButton ? unlockPopup.answerButton() : nullptr;
}

// ---------------------------------------------------------------- the controller

void UiUnlockProgressController::ShowUnlockProgress(int newLevel) {
  level = newLevel;
  GetObject().SetActive(true);
  // Drops entries left from a win whose bars were not animated.
  unshownTracks_.clear();
  ChoosePrizes();
  // Passed by reference through both calls, so the bars pop in one after another: the coin bar at
  // 0.2 s and the skins at 0.4, 0.6 and 0.8 s, or the skins from 0.2 s when no coin bar is shown.
  float delay = kFirstPopDelay;
  ShowCoinBar(delay);
  ShowSkinBars(delay);
}

void UiUnlockProgressController::ChoosePrizes() {
  isShowCoin = level >= rules::kFirstLevelShowingCoin;
  std::array<ItemPtr, 4> prizes;
  // The order has to match rules::kPrizeKinds and the prize fields assigned below, because one
  // index is used for all of them.
  const std::array<std::vector<ItemPtr>, 4> catalogues = {
      RecordsOf<nDataConfig::nItemConfig::TubeConfig>(), RecordsOf<nDataConfig::nItemConfig::ThemeConfig>(),
      RecordsOf<nDataConfig::nItemConfig::BallConfig>(), RecordsOf<nDataConfig::nItemConfig::LidConfig>()};
  for (size_t i = 0; i < prizes.size(); ++i) {
    const Track kind = rules::TrackOf(rules::kPrizeKinds[i]);
    // The search starts from the level the track was last paid for and not from the player's
    // level, so a reward that was passed but not paid is still found.
    prizes[i] = rules::NextPrize(catalogues[i], rules::PaidLevel(kind, level));
  }
  const rules::PrizeChoice choice = rules::ChoosePrizes(prizes);
  prizeTube = prizes[0];
  prizeTheme = prizes[1];
  prizeBall = prizes[2];
  prizeLid = prizes[3];
  showItems = choice.showItems;
  // Only collected here; AnimateProgress does the marking, so building the display changes no paid
  // level.
  for (size_t i = 0; i < prizes.size(); ++i) {
    const Track kind = rules::TrackOf(rules::kPrizeKinds[i]);
    if (!prizes[i])
      unshownTracks_.push_back({kind, level});  // nothing left to win of this kind
    else if (choice.farthest == i)  // left out this time: it stays due if its level is passed
      unshownTracks_.push_back({kind, std::min(level, prizes[i]->levelUnlock - 1)});
  }
  if (!isShowCoin) unshownTracks_.push_back({Track::Coin, level});
}

void UiUnlockProgressController::ShowCoinBar(float& delay) {
  if (!itemCoin) return;
  itemCoin->GetObject().SetActive(isShowCoin);
  if (!isShowCoin) return;
  const int paid = rules::PaidLevel(Track::Coin, level);
  // The target follows the last paid level, so a coin reward that was jumped over is still the one
  // shown.
  const rules::BarLevels bar = rules::LevelsFor(level, paid, rules::NextCoinLevel(paid));
  itemCoin->rewardChain = rewardChain;
  itemCoin->track = Track::Coin;
  itemCoin->payLevel = level;
  // The levels go in before the target, which draws the bar from them.
  itemCoin->SetCurrentLevel(bar.currentLevel, bar.prevLevel);
  itemCoin->SetUnlockLevel(bar.target);
  itemCoin->PopIn(delay);
  delay += kPopDelayStep;
}

void UiUnlockProgressController::ShowSkinBars(float& delay) {
  for (size_t i = 0; i < itemSkins.size(); ++i) {
    UiUnlockProgressSkinItem* bar = itemSkins[i];
    if (!bar) continue;
    const bool shown = i < showItems.size();
    // Bars beyond the chosen prizes are hidden, since they still hold the numbers of an earlier
    // win.
    bar->GetObject().SetActive(shown);
    if (!shown) continue;
    const ItemPtr& item = showItems[i];
    const Track kind = rules::TrackOf(item->GetItemType());
    const rules::BarLevels levels = rules::LevelsFor(level, rules::PaidLevel(kind, level), item->levelUnlock);
    bar->rewardChain = rewardChain;
    bar->track = kind;
    bar->payLevel = level;
    bar->SetCurrentLevel(levels.currentLevel, levels.prevLevel);
    bar->SetItem(item);
    bar->PopIn(delay);
    delay += kPopDelayStep;
  }
  // The shown bars side by side, centred in the display.
  std::vector<eng::Object*> row;
  // Uses the same conditions as the code that showed the bars, so hidden ones take up no column.
  if (itemCoin && isShowCoin) row.push_back(&itemCoin->GetObject());
  for (size_t i = 0; i < itemSkins.size() && i < showItems.size(); ++i)
    if (itemSkins[i]) row.push_back(&itemSkins[i]->GetObject());
  for (size_t i = 0; i < row.size(); ++i) {
    // Spread evenly around 0: four bars stand at -315, -105, 105 and 315, three at -210, 0 and
    // 210. The casts keep the subtraction from wrapping around in unsigned numbers.
    const float x = (float(i) - (float(row.size()) - 1) / 2) * kColumnWidth;
    eng::RequireRect(*row[i]).SetAnchoredPosition({x, 0});
  }
}

void UiUnlockProgressController::AnimateProgress(std::function<void()> onDone) {
  onAnimateDone = std::move(onDone);
  // Settled before the fills start, as these tracks have no bar whose OnFilled could do it.
  for (const auto& [track, paidLevel] : unshownTracks_) rules::MarkPaid(track, paidLevel);
  unshownTracks_.clear();
  // Only the bars on show: a hidden bar keeps the numbers of an earlier win and must not
  // open that win's reward again.
  if (isShowCoin && itemCoin) itemCoin->Animate();
  for (size_t i = 0; i < itemSkins.size() && i < showItems.size(); ++i)
    if (itemSkins[i]) itemSkins[i]->Animate();
  if (onAnimateDone) onAnimateDone();
}

bool UiUnlockProgressController::Animating() const {
  // Hidden bars are passed over here too, so the answer covers the same bars that AnimateProgress
  // starts.
  if (itemCoin && isShowCoin && itemCoin->Filling()) return true;
  for (size_t i = 0; i < itemSkins.size() && i < showItems.size(); ++i)
    if (itemSkins[i] && itemSkins[i]->Filling()) return true;
  return false;
}

// Repeated every frame, so the display follows changes of the board, the camera and the slot.
void UiUnlockProgressController::LateUpdate() { KeepClearOfTheBoard(); }

void UiUnlockProgressController::KeepClearOfTheBoard() {
  eng::Object* slot = GetObject().Parent();
  auto* rect = GetObject().GetComponent<eng::UIRect>();
  if (!slot || !rect) return;
  float sinkPixels = 0, scale = 1;
  // Measured on the slot and not on the display itself, whose place and size are set below;
  // measuring those would feed each result into the next.
  const eng::Rect place = eng::RequireRect(*slot).ScreenRect();  // y down
  const auto* container = nGameplay::TubeContainer::gInstance;
  const eng::Camera* camera = eng::Camera::Main();
  // With no active board this is empty, and the display goes back to full size and no offset.
  const auto board = container && container->GetObject().ActiveInHierarchy() ? container->GetTubesBounds() : std::nullopt;
  // The slot's height is taken as kBarSize.y units, so a slot 520 pixels high gives 2 pixels per
  // unit.
  const float pixelsPerUnit = place.h / kBarSize.y;
  if (board && camera && pixelsPerUnit > 0) {
    const float boardBottom = camera->WorldToScreen({board->center.x, board->Min().y, 0}).y;
    // The band starts at the slot's top or a gap below the board, whichever is lower on screen.
    // For a slot from 1000 to 1520, a board ending at 1100 and a gap of 32 pixels, that is 1132.
    const float top = std::max(place.y, boardBottom + kBoardGap * pixelsPerUnit);
    const float bottom = place.y + place.h + sinkRoom * pixelsPerUnit;
    // With sinkRoom 0 the band of the same example is 388 pixels high, giving a scale of 0.746.
    // Once kLeastScale applies, the display may reach past the lower end of the band.
    scale = std::clamp((bottom - top) / place.h, kLeastScale, 1.0f);
    // Distance from the slot's centre to that of the shrunken display: 1326 - 1260 = 66 pixels in
    // the example, or 33 units.
    sinkPixels = std::max(0.0f, top + place.h * scale / 2 - (place.y + place.h / 2));
  }
  // Negative because the canvas counts y upwards and the screen downwards. The lower bound on the
  // divisor avoids dividing by zero for a slot without height.
  rect->SetAnchoredPosition({0, -sinkPixels / std::max(pixelsPerUnit, 1e-3f)});
  GetObject().GetTransform().SetLocalScale({scale, scale, 1});
}

// ---------------------------------------------------------------- building

namespace {

// Builds the same object tree for both kinds of bar; later children lie over earlier ones, so the
// plate comes before the prize.
template <class Bar>
Bar& BuildBar(eng::Object& parent, const char* name, eng::PicturePtr prize) {
  auto& object = AddHolder(parent, name, Centre({0, 0}, kBarSize));
  auto& plate = object.GetWorld().CreateObject("Plate", &object);
  eng::RequireRect(plate).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, kPrizeY}, {kPlateSize, kPlateSize});
  plate.AddComponent<eng::UIImage>(art::PrizePlate(kPlateSize)).SetRaycastTarget(false);
  auto& prizeImage = AddHolder(object, "Prize", Centre({0, kPrizeY}, {UiUnlockProgressSkinItem::kPreviewSize,
                                                                        UiUnlockProgressSkinItem::kPreviewSize}))
                         .AddComponent<eng::UIImage>(std::move(prize));
  // Keeps a preview that is not square from being stretched to the square holder.
  prizeImage.SetPreserveAspect(true);
  prizeImage.SetRaycastTarget(false);

  auto& bar = object.AddComponent<Bar>();
  bar.txtRequireLevel = &AddLabel(object, "TxtRequireLevel", Centre({0, kRequireY}, {kColumnWidth - 6, 56}), 36,
                                  "Gameplay.Level");

  auto& track = AddHolder(object, "Track", Centre({0, kTrackY}, {kBarSize.x - 10, kTrackHeight}));
  auto& trackImage = track.AddComponent<eng::UIImage>(art::BarTrack(kTrackHeight));
  trackImage.SetType(eng::ImageType::Sliced);
  trackImage.SetRaycastTarget(false);
  // A child of the track, stretched over it, so the fill takes its size from the track.
  auto& fill = AddStretched(track, "Fill").AddComponent<eng::UIImage>(art::BarFill(kTrackHeight));
  fill.SetType(eng::ImageType::Filled);
  fill.SetFillMethod(eng::FillMethod::Horizontal);
  fill.SetFillOrigin(eng::FillOrigin::Left);
  fill.SetFillSliced(true);
  fill.SetRaycastTarget(false);
  bar.imgFill = &fill;
  auto& progress = AddLabel(track, "TxtProgress", Centre({0, 1}, {kBarSize.x - 30, kTrackHeight}), 34);
  progress.text->SetOutline(3, eng::Color{0.2f, 0.1f, 0.02f, 0.7f});
  bar.txtProgress = progress.text.Get();
  // Has to be decided at compile time, because the coin bar has no imgPrize member and a plain
  // `if` would not compile.
  if constexpr (std::is_same_v<Bar, UiUnlockProgressSkinItem>) bar.imgPrize = &prizeImage;
  // Stays hidden until the controller has given the bar its numbers.
  object.SetActive(false);
  return bar;
}

}  // namespace

UiUnlockProgressController& BuildUnlockProgress(eng::Object& slot) {
  auto& display = AddStretched(slot, "UnlockProgress");
  auto& controller = display.AddComponent<UiUnlockProgressController>();
  controller.itemCoin = &BuildBar<UiUnlockProgressCoinItem>(display, "CoinItem", nButtonCoin::art::CoinPicture(128, 1));
  // Three bars serve four kinds of prize, which is why ChoosePrizes can leave one out. The plate
  // picture stands in as the prize until SetItem replaces it.
  for (const char* name : {"SkinItem0", "SkinItem1", "SkinItem2"})
    controller.itemSkins.push_back(&BuildBar<UiUnlockProgressSkinItem>(display, name, art::PrizePlate(kPlateSize)));
  return controller;
}

}  // namespace nUI::nUnlockProgress
