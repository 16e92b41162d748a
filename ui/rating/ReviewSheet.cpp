/*
 * Shows a sheet at the bottom of the screen that asks for one to five stars and reports the answer
 * through a callback. InstallReviewPresenter registers a presenter with the platform layer; its
 * requests go to the ReviewSheet instance, where Present stores the callback and opens the sheet
 * with no star lit. Star taps pass through ChooseStars into stars_, and both buttons end in
 * Answer, which closes the sheet and hands over the result. Init must have built the sheet before
 * Present is called.
 */
#include "ui/rating/ReviewSheet.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/PopupLayout.h"
#include "ui/popup/PopupArt.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI::nRating {
namespace {

namespace palette = nUI::popup::palette;
using namespace nUI::nPanelArt;

constexpr float kSheetWidth = 1080;
constexpr float kSheetHeight = 780;
constexpr float kBelowScreen = 80;  // the sheet reaches past the bottom edge: its lower corners stay hidden
constexpr float kContentWidth = 1000;
constexpr float kStar = 112;
constexpr float kStarGap = 26;
constexpr eng::Color kDarkStar{0.55f, 0.58f, 0.68f, 0.45f};
constexpr eng::Color kAppIcon = eng::Color::FromBytes(124, 82, 232);

// Adds a wrapping, localized text. FitText receives the same size as the font, as its full size,
// and the label is linked to its text before the key is set, so the key has a text to act on.
nLocalization::LocalizedLabel& AddText(eng::Object& parent, const char* name, const Place& place, float size,
                                       eng::FontWeight weight, eng::Color color, const std::string& key) {
  auto& object = AddHolder(parent, name, place);
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(size);
  text.SetWeight(weight);
  text.SetColor(color);
  text.SetWrap(true);
  object.AddComponent<FitText>().fullSize = size;
  auto& label = object.AddComponent<nLocalization::LocalizedLabel>();
  label.text = &text;
  label.SetKey(key);
  return label;
}

eng::Object& AddAppIcon(eng::Object& content) {
  // Placed from the top centre of the content. The icon spans x -405 to -255, which leaves 25
  // units before the title and subtitle, whose left edges are at -230.
  auto& icon = AddHolder(content, "AppIcon", {{0.5f, 1}, {0.5f, 0.5f}, {-330, -150}, {150, 150}});
  auto& face = icon.AddComponent<eng::UIImage>(eng::PictureMaker::RoundedRect(300, 300, 70, kAppIcon, 100));
  face.SetRaycastTarget(false);
  AddImage(icon, "Glyph", "icon_addtube", Centre({0, 0}, {96, 96}));
  return icon;
}

}  // namespace

// Sets up the canvas first, since everything Build adds is laid out in its 1080 x 1920 reference
// units.
void ReviewSheet::Init() {
  auto& canvas = GetObject().AddComponent<eng::Canvas>();
  canvas.SetReferenceResolution({1080, 1920});
  canvas.SetExpand(true);
  canvas.SetSortOrder(kSortOrder);
  Build(GetObject());
}

void ReviewSheet::Build(eng::Object& root) {
  sheet_ = &AddStretched(root, "Sheet");
  auto& backdrop = AddStretched(*sheet_, "Backdrop");
  backdrop.AddComponent<eng::UIImage>().SetColor(palette::kBackdrop);  // keeps taps from the game

  // As wide as a portrait screen: on a wide one it stands in the middle.
  auto& panel = root.GetWorld().CreateObject("Panel", sheet_);
  // The panel is 780 + 80 = 860 tall and starts 80 below the screen, so 780 units of it show.
  eng::RequireRect(panel).Place({0.5f, 0}, {0.5f, 0}, {0, -kBelowScreen}, {kSheetWidth, kSheetHeight + kBelowScreen});
  panel.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // taps on the sheet stay there
  popup::AddCard(panel, {.radius = 60, .fill = palette::kCard, .shadowBlur = 30, .shadowDrop = 0, .shadow = {0, 0, 0, 0.35f}},
                 1.0f);

  // Hung from the panel's top with the visible height only, so the content ends at the screen's
  // bottom edge and the hidden strip stays empty.
  auto& content = AddHolder(panel, "Content", {{0.5f, 1}, {0.5f, 1}, {0, 0}, {kContentWidth, kSheetHeight}});
  auto& handle = AddHolder(content, "Handle", {{0.5f, 1}, {0.5f, 0.5f}, {0, -34}, {120, 12}});
  handle.AddComponent<eng::UIImage>(eng::PictureMaker::RoundedRect(240, 24, 12, palette::kNegativeLip, 100)).SetRaycastTarget(false);
  AddAppIcon(content);
  AddText(content, "Title", {{0.5f, 1}, {0, 0.5f}, {-230, -115}, {700, 80}}, 58, eng::FontWeight::Bold, palette::kTitle,
          "Menu.Title")
      .text->SetAlignment(eng::TextAlignH::Left, eng::TextAlignV::Middle);
  AddText(content, "Subtitle", {{0.5f, 1}, {0, 0.5f}, {-230, -185}, {700, 60}}, 44, eng::FontWeight::Regular,
          palette::kMessage, "Rate.SheetTitle")
      .text->SetAlignment(eng::TextAlignH::Left, eng::TextAlignV::Middle);
  AddText(content, "Hint", {{0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {900, 70}}, 44, eng::FontWeight::Regular, palette::kMessage,
          "Rate.SheetHint");

  // 5 * 112 + 4 * 26 = 664, so the star centres run from -276 to 276 in steps of 138.
  const float rowWidth = 5 * kStar + 4 * kStarGap;
  auto& row = AddHolder(content, "Stars", {{0.5f, 1}, {0.5f, 0.5f}, {0, -415}, {rowWidth, kStar}});
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Star" + std::to_string(i + 1);
    auto& star = AddHolder(row, name.c_str(), Centre({-rowWidth / 2 + kStar / 2 + float(i) * (kStar + kStarGap), 0}, {kStar, kStar}));
    star.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // the tap area
    AddImage(star, "Dark", "star", Centre({0, 0}, {kStar, kStar}), kDarkStar);
    // Created after the dark face so that it is drawn over it.
    auto& lit = AddImage(star, "Light", "star", Centre({0, 0}, {kStar, kStar}));
    star.AddComponent<StarRateItem>().light = &lit.GetObject();
  }
  // Runs after the loop because it gathers the stars already under the row.
  stars = CollectStars(row, [this](int count) { ChooseStars(count); });

  namespace layout = nUI::nPopupLayout;
  // The height is given from the content's centre: 390 - 570 = -180, which is 570 below its top.
  // Two buttons 400 wide at -220 and 220 leave a gap of 40 between them.
  btnNotNow = &layout::AddCardButton(content, "BtnNotNow", "Rate.SheetNotNow", layout::ButtonLook::Negative,
                                     {-220, kSheetHeight / 2 - 570}, {400, 130},
                                     [this] { Answer(platform::ReviewSheetAnswer::NotNow); });
  btnSubmit = &layout::AddCardButton(content, "BtnSubmit", "Rate.SheetSubmit", layout::ButtonLook::Positive,
                                     {220, kSheetHeight / 2 - 570}, {400, 130},
                                     [this] { Answer(platform::ReviewSheetAnswer::Submitted); });
  // Lets ChooseStars dim the whole button, face and label together.
  btnSubmit->AddComponent<eng::CanvasGroup>();
  AddText(content, "TestNote", {{0.5f, 1}, {0.5f, 0.5f}, {0, -690}, {900, 50}}, 34, eng::FontWeight::Regular,
          palette::kNegativeLabel, "Rate.SheetTest");
  // Only this child is switched off; the object that carries the canvas and this component stays
  // active.
  sheet_->SetActive(false);
}

void ReviewSheet::Present(std::function<void(platform::ReviewSheetAnswer, int)> onAnswer) {
  if (Shown()) eng::Log::Warning("A review sheet replaces the one on screen");
  // Overwrites the callback of a sheet still on screen, which is then not called.
  onAnswer_ = std::move(onAnswer);
  sheet_->SetActive(true);
  // Clears the count left from the last time and dims Submit again.
  ChooseStars(0);
}

bool ReviewSheet::Shown() const { return sheet_ && sheet_->ActiveSelf(); }

void ReviewSheet::ChooseStars(int count) {
  // Kept for Answer, which reads the count when Submit is tapped.
  stars_ = count;
  LightStars(stars, count);
  // Submit waits for a star.
  if (auto* group = btnSubmit->GetComponent<eng::CanvasGroup>()) group->SetAlpha(count > 0 ? 1.0f : 0.45f);
}

void ReviewSheet::Answer(platform::ReviewSheetAnswer answer) {
  // Once the sheet is hidden, a further tap gives no second answer.
  if (!Shown()) return;
  // The dimmed Submit still takes taps; without a star they end here and the sheet stays open.
  if (answer == platform::ReviewSheetAnswer::Submitted && stars_ == 0) return;
  // The callback is taken out and the sheet hidden before the call, so a callback that presents a
  // new sheet does not have it closed or its callback cleared afterwards.
  auto onAnswer = std::exchange(onAnswer_, nullptr);
  sheet_->SetActive(false);
  // Submitting with four stars lit answers 4; Not now answers 0 even when stars are lit.
  if (onAnswer) onAnswer(answer, answer == platform::ReviewSheetAnswer::Submitted ? stars_ : 0);
}

void GameReviewPresenter::PresentReviewSheet(std::function<void(platform::ReviewSheetAnswer, int)> onAnswer) {
  ReviewSheet::Instance().Present(std::move(onAnswer));
}

// The platform layer receives the presenter as a shared pointer, so nothing here has to keep it
// alive.
void InstallReviewPresenter() { platform::SetReviewPresenter(std::make_shared<GameReviewPresenter>()); }

}  // namespace nUI::nRating
