#include "ui/stuck/PopUpStuckBoard.h"

#include "engine/core/World.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/UndoManager.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/PopupLayout.h"

namespace nUI {

namespace layout = nUI::nPopupLayout;
namespace art = nUI::nPanelArt;

namespace {

constexpr float kButtonWidth = 700, kButtonHeight = 150, kButtonGap = 34;
constexpr float kRowPitch = kButtonHeight + kButtonGap;
constexpr int kRows = 3;
constexpr float kMessageArea = 170;  // the message's two lines, between the title and the buttons
// The card with every row: padding, title, message, the rows, padding.
constexpr float kFullHeight = 190 + kMessageArea + 40 + kRows * kRowPitch - kButtonGap + 60;
constexpr float kBadge = 96;
// Between the icon's right edge (about -220 from the button's centre) and the badge's left
// (about +240).
constexpr float kLabelBetween = 10, kLabelWidthBesideBadge = 420;

// The stock badge at the right end of a button: a light disc with the number, or a gold disc
// with the play sign when the stock is spent and the next use costs an ad.
void AddBadge(eng::Object& button) {
  auto& badge = art::AddHolder(button, "Badge", {{1, 0.5f}, {0.5f, 0.5f}, {-kBadge * 0.62f, 6}, {kBadge, kBadge}});
  auto& disc = badge.AddComponent<eng::UIImage>(eng::PictureMaker::Circle(int(kBadge), eng::Color::White(), 1));
  disc.SetRaycastTarget(false);
  auto& count = art::AddHolder(badge, "Count", art::Centre({0, 2}, {kBadge, kBadge}));
  auto& text = count.AddComponent<eng::UIText>();
  text.SetFontSize(50);
  text.SetWeight(eng::FontWeight::Bold);
  text.SetColor(art::kInk);
  art::AddImage(badge, "Ad", "icon_play", art::Centre({3, 0}, {54, 54}));
}

void SetBadge(eng::Object* button, int stock) {
  eng::Object* badge = button ? button->FindChild("Badge") : nullptr;
  if (!badge) return;
  const bool ad = stock <= 0;
  badge->GetComponent<eng::UIImage>()->SetColor(ad ? art::kGold : eng::Color::White());
  badge->FindChild("Count")->GetComponent<eng::UIText>()->SetText(ad ? "" : std::to_string(stock));
  badge->FindChild("Ad")->SetActive(ad);
}

}  // namespace

void PopUpStuckBoard::Build() {
  const layout::PopupCard card = layout::BuildPopupCard(*this, kFullHeight, kRows * kRowPitch - kButtonGap,
                                                        "Stuck.Title", [this] { ClickClose(); });
  layout::KeepTitleOnOneLine(card);
  card.message->SetKey("Stuck.Message");
  btnClose = card.closeButton;
  window_ = card.window;
  const art::Place place{{0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {kButtonWidth, kButtonHeight}};
  btnUndo = &art::AddButton(*window_, "BtnUndo", place, art::Look(art::kBlue, "icon_undo", "Stuck.Undo", 60),
                            [this] { ClickUndo(); });
  btnAddTube = &art::AddButton(*window_, "BtnAddTube", place, art::Look(art::kGreen, "icon_addtube", "Stuck.AddTube", 60),
                               [this] { ClickAddTube(); });
  btnReplay = &art::AddButton(*window_, "BtnReplay", place, art::Look(art::kOrange, "icon_replay", "Stuck.Replay", 60),
                              [this] { ClickReplay(); });
  for (eng::Object* button : {btnUndo, btnAddTube}) {
    AddBadge(*button);
    // The label stands in the middle between the icon and the badge.
    if (auto* label = art::ButtonLabel(*button)) {
      auto& rect = eng::RequireRect(label->GetObject());
      rect.SetAnchoredPosition({kLabelBetween, rect.AnchoredPosition().y});
      rect.SetWidth(kLabelWidthBesideBadge);
    }
  }
  undoStock_ = nUndoSystem::UndoManager::onUndoCountChange.Connect([this] {
    if (IsShow) RefreshStocks();
  });
  LayOut(true, true);
}

void PopUpStuckBoard::OnDestroy() {
  undoStock_.Reset();
  PopupUI::OnDestroy();
}

// The rows stand from the card's bottom up: replay, then add tube, then undo; the card is as
// tall as its rows.
void PopUpStuckBoard::LayOut(bool offerUndo, bool offerAddTube) {
  btnUndo->SetActive(offerUndo);
  btnAddTube->SetActive(offerAddTube);
  const float bottom = layout::CardBottom(kFullHeight) + kFullHeight / 2;  // from the card's bottom edge
  int row = 0;
  for (eng::Object* button : {btnReplay, btnAddTube, btnUndo}) {
    if (!button->ActiveSelf()) continue;
    eng::RequireRect(*button).SetAnchoredPosition({0, bottom + kButtonHeight / 2 + float(row++) * kRowPitch});
  }
  eng::RequireRect(*window_).SetHeight(kFullHeight - float(kRows - row) * kRowPitch);
}

void PopUpStuckBoard::Show(bool offerUndo, bool offerAddTube) {
  LayOut(offerUndo, offerAddTube);
  SShow();
}

void PopUpStuckBoard::OnShown() { RefreshStocks(); }

void PopUpStuckBoard::RefreshStocks() {
  SetBadge(btnUndo, nUndoSystem::UndoManager::UndoLeft());
  SetBadge(btnAddTube, nController::PersistentData::AddTubeLeft().Value());
}

std::string PopUpStuckBoard::BadgeOf(const eng::Object* button) {
  const eng::Object* badge = button ? button->FindChild("Badge") : nullptr;
  if (!badge) return {};
  if (badge->FindChild("Ad")->ActiveSelf()) return "AD";
  return badge->FindChild("Count")->GetComponent<eng::UIText>()->Text();
}

void PopUpStuckBoard::ClickUndo() {
  if (TakesTaps()) onClickUndo.Raise();
}

void PopUpStuckBoard::ClickAddTube() {
  if (TakesTaps()) onClickAddTube.Raise();
}

void PopUpStuckBoard::ClickReplay() {
  if (TakesTaps()) onClickReplay.Raise();
}

void PopUpStuckBoard::ClickClose() { HHide(); }

PopUpStuckBoard& BuildStuckBoardPopup() {
  auto& object = eng::GetWorld().CreateObject("PopUpStuckBoard", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  return object.AddComponent<PopUpStuckBoard>();
}

}  // namespace nUI
