/*
 * Builds one card with three stacked pages and keeps it in step with RateGameController. Build
 * creates the shared title, message and close button once, then the pages, all inactive. Taps go
 * to the controller, directly or through the page components, and its onChange signal comes back
 * to Follow, which swaps the texts, switches on one page and shows or hides the card. The prompt
 * itself keeps no page number.
 */
#include "ui/rating/RateGamePrompt.h"

#include "engine/core/World.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "services/RateGameController.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/PopupLayout.h"
#include "ui/toolkit/TweenAnimation.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI::nRating {

namespace layout = nUI::nPopupLayout;
using nController::RateGameController;

namespace {

constexpr float kHeight = 900;
constexpr float kButtonHeight = 150;
constexpr float kStarSize = 124;
constexpr float kStarGap = 22;
constexpr float kStarRowHeight = kStarSize + 20;
// 144 + 40 + 150 = 334 units, which page 2 fills exactly: its row is centred 262 above the card's
// bottom and reaches up to 334.
constexpr float kArea = kStarRowHeight + 40 + kButtonHeight;  // stars and the button below them
// The dark face of an unlit star.
constexpr eng::Color kDarkStar{0.36f, 0.38f, 0.48f, 0.55f};

struct PageText {
  const char* title;
  const char* message;
};
constexpr PageText kPages[] = {
    {"Rate.Title", "Rate.Ask"},
    {"Rate.FeedbackTitle", "Rate.FeedbackAsk"},
    {"Rate.ThanksTitle", "Rate.Thanks"},
};

eng::Object& AddPage(eng::Object& window, const char* name) {
  auto& page = nPanelArt::AddStretched(window, name);
  page.SetActive(false);
  return page;
}

// Five stars in a row centred at `y`: a dark face each, the lit one over it.
eng::Object& AddStarRow(eng::Object& page, float y) {
  // 5 * 124 + 4 * 22 = 708, so the star centres run from -292 to 292 in steps of 146.
  const float width = 5 * kStarSize + 4 * kStarGap;
  auto& row = nPanelArt::AddHolder(page, "Stars", nPanelArt::Centre({0, y}, {width, kStarRowHeight}));
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Star" + std::to_string(i + 1);
    const float x = -width / 2 + kStarSize / 2 + float(i) * (kStarSize + kStarGap);
    auto& star = nPanelArt::AddHolder(row, name.c_str(), nPanelArt::Centre({x, 0}, {kStarSize, kStarSize}));
    star.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // the tap area
    star.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.88f;
    nPanelArt::AddImage(star, "Dark", "star", nPanelArt::Centre({0, 0}, {kStarSize, kStarSize}), kDarkStar);
    auto& lit = nPanelArt::AddImage(star, "Light", "star", nPanelArt::Centre({0, 0}, {kStarSize, kStarSize}));
    star.AddComponent<StarRateItem>().light = &lit.GetObject();
  }
  return row;
}

// The prompt opens on a paused game: its show and hide run on real time.
void AnimateOnRealTime(eng::Object& panel) {
  // Inactive objects are included because the pages are switched off when this runs.
  for (auto* tween : panel.GetComponentsInChildren<lib::tarn::UI::Tween::TweenAnimation>(/*includeInactive=*/true))
    tween->unscaledTime = true;
}

}  // namespace

void RateGamePrompt::Awake() {
  PopupUI::Awake();
  // A duplicate must neither follow the controller nor count the session a second time.
  if (IsDuplicate()) return;
  // Connected before CheckSession, so a page change raised in that call would already reach
  // Follow.
  changes_ = RateGameController::onChange.Connect([this] { Follow(); });
  RateGameController::CheckSession();
}

void RateGamePrompt::OnDestroy() {
  // The callback captures this, so it is disconnected before the base class tears down.
  changes_.Reset();
  PopupUI::OnDestroy();
}

void RateGamePrompt::Build() {
  const layout::PopupCard card = layout::BuildPopupCard(*this, kHeight, kArea, kPages[0].title, [] { RateGameController::ClickX(); });
  group = panelGroup;
  title = card.title;
  message = card.message;
  btnClose = card.closeButton;
  const float bottom = layout::CardBottom(kHeight);
  const float buttonY = bottom + kButtonHeight / 2;
  const float starsY = bottom + kButtonHeight + 40 + kStarRowHeight / 2;

  popup1 = &AddPage(*card.window, "PopupRate1");
  // The row is added before PopupRate1, whose Awake collects the stars found under the page; page
  // 2 keeps the same order.
  AddStarRow(*popup1, bottom + kArea / 2);  // the stars alone: in the middle of the area
  rate1 = &popup1->AddComponent<PopupRate1>();

  popup2 = &AddPage(*card.window, "PopupRate2");
  AddStarRow(*popup2, starsY);
  btnSend = &layout::AddCardButton(*popup2, "BtnSend", "Rate.Send", layout::ButtonLook::Positive, {0, buttonY},
                                   {560, kButtonHeight}, [this] {
                                     // rate2 is assigned only after this button is made, so the
                                     // handler reads the member at the time of the tap.
                                     if (rate2) rate2->ClickSend();
                                   });
  rate2 = &popup2->AddComponent<PopupRate2>();

  popup3 = &AddPage(*card.window, "PopupRate3");
  btnOk = &layout::AddCardButton(*popup3, "BtnOk", "Common.OK", layout::ButtonLook::Positive, {0, buttonY},
                                 {560, kButtonHeight}, [] { RateGameController::ClickX(); });
  // Has to come last: it reaches only the tweens that exist by now.
  AnimateOnRealTime(GetObject());
}

void RateGamePrompt::Follow() {
  const int page = RateGameController::Page();
  if (page == 0) {
    HHide();
    return;
  }
  // Pages count from 1 and the table from 0, so page 2 reads kPages[1], the feedback texts. Page()
  // must stay within 0 to 3.
  const PageText& text = kPages[page - 1];
  title->SetKey(text.title);
  message->SetKey(text.message);
  popup1->SetActive(page == 1);
  popup2->SetActive(page == 2);
  popup3->SetActive(page == 3);
  SShow();
}

RateGamePrompt& BuildRateGamePrompt() {
  auto& object = eng::GetWorld().CreateObject("RateGameController", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  return object.AddComponent<RateGamePrompt>();
}

}  // namespace nUI::nRating
