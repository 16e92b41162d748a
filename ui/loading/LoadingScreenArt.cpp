/*
 * Builds the loading screen from canvas to bar and hands back the two parts its owner animates:
 * the canvas group and the bar's fill. The default theme, tube and ball pictures are found through
 * the first record of each item catalogue; where one is missing, a plain colour or a drawn shape
 * takes its place. Creation order matters, as later children draw over earlier ones: background,
 * logo, title, bar. Afterwards only the background's fitting component keeps working, following
 * its parent's size.
 */
#include "ui/loading/LoadingScreenArt.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "playerdata/items/ItemPicture.h"
#include "services/localization/LocalizedLabel.h"

namespace nLoading {
namespace {

using eng::Color;
using eng::Vec2;
using nDataConfig::nItemConfig::ItemPicture;

// Canvas units per world unit of the board: the logo's tube and balls keep the board's shapes.
constexpr float kUnit = 130;
// This and the lengths down to the hover gap are in world units of the board; kUnit turns them
// into canvas units, so the tube is 1.47 * 130 = 191.1 wide.
constexpr float kTubeWidth = 1.47f;    // the default tube's width on the board
constexpr float kBallSpacing = 1.2f;   // slot to slot
constexpr float kBallDiameter = 1.1f;
constexpr float kTubeFoot = 0.25f;     // from the tube's bottom edge to its lowest slot's edge
constexpr int kBallsInTube = 3;
// Gap between the tube's top edge and the lower edge of the lifted ball.
constexpr float kHoverAboveTube = 0.65f;

constexpr Vec2 kLogoFoot{0, -20};  // the tube's bottom centre
constexpr float kTitleY = -210;
constexpr float kBarY = -530;
constexpr Vec2 kBarSize{760, 64};
constexpr float kBarInset = 10;

constexpr Color kNoThemeColor{0.08f, 0.08f, 0.2f, 1};
const Color kTrackColor = Color::FromBytes(18, 24, 52, 170);
const Color kTrackEdge = Color::FromBytes(255, 255, 255, 150);
const Color kFillColor = Color::FromBytes(120, 214, 96);
const Color kGlowColor = Color::FromBytes(255, 255, 255, 70);

// A text field of the first record of an item catalogue (the default item), or "".
std::string FirstRecordText(std::string_view catalogue, const char* field, size_t index = 0) {
  // Each step checks the JSON's shape before reading on, so a missing catalogue, an empty record
  // list or a field of another type ends in an empty text rather than an error.
  const auto json = eng::Resources::LoadJson(catalogue);
  if (!json || !json->is_object()) return {};
  const auto records = json->find("records");
  if (records == json->end() || !records->is_array() || records->empty()) return {};
  const auto& first = records->front();
  if (!first.is_object()) return {};
  const auto value = first.find(field);
  if (value == first.end()) return {};
  // A plain string counts as a list of one: index 0 gives it, a higher index gives nothing.
  if (value->is_string()) return index == 0 ? value->get<std::string>() : std::string();
  if (value->is_array() && index < value->size() && (*value)[index].is_string()) return (*value)[index].get<std::string>();
  return {};
}

// Null when the catalogue names no picture, so callers must have a substitute ready.
eng::PicturePtr DefaultItemPicture(std::string_view catalogue, const char* field, size_t index = 0) {
  const std::string path = FirstRecordText(catalogue, field, index);
  return path.empty() ? nullptr : ItemPicture(path).Get();
}

eng::Object& AddElement(eng::Object& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  eng::RequireRect(object).Place(anchor, pivot, position, size);
  return object;
}

eng::UIImage& AddImage(eng::Object& parent, const char* name, Vec2 pivot, Vec2 position, Vec2 size, eng::PicturePtr picture) {
  auto& image = AddElement(parent, name, {0.5f, 0.5f}, pivot, position, size).AddComponent<eng::UIImage>(std::move(picture));
  // Decoration lets taps through to the background, which takes them for the whole screen.
  image.SetRaycastTarget(false);
  return image;
}

void BuildBackground(eng::Object& root) {
  auto& object = root.GetWorld().CreateObject("Background", &root);
  // Stretching is what covers the window when there is no picture, since Fit then leaves the
  // rectangle alone; with a picture, Fit replaces it by a fixed size.
  eng::RequireRect(object).Stretch();
  // The whole screen takes taps while loading, so nothing below reacts to them.
  auto& image = object.AddComponent<eng::UIImage>(DefaultItemPicture("ItemConfigs/ThemeConfigs", "themeImg"));
  if (!image.GetPicture()) image.SetColor(kNoThemeColor);
  object.AddComponent<CoverParent>().image = &image;
}

void BuildLogo(eng::Object& root) {
  // A zero-sized element at the screen's centre: the logo's parts are anchored to that point, so
  // their positions count from the centre.
  auto& logo = AddElement(root, "Logo", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // One spacing per ball and half a unit for the rim: (1.2 * 3 + 0.5) * 130 = 533 canvas units.
  const float tubeHeight = (kBallSpacing * kBallsInTube + 0.5f) * kUnit;
  const float ballSize = kBallDiameter * kUnit;

  AddImage(logo, "Glow", {0.5f, 0.5f}, {kLogoFoot.x, kLogoFoot.y + tubeHeight * 0.55f}, {900, 900},
           eng::PictureMaker::SoftDot(256, kGlowColor, 100));

  eng::PicturePtr tubePicture = DefaultItemPicture("ItemConfigs/TubeConfigs", "tubeImg");
  // The pivot is the bottom centre, so the tube stands on kLogoFoot and reaches from y = -20 up to
  // 513.
  auto& tube = AddImage(logo, "Tube", {0.5f, 0}, kLogoFoot, {kTubeWidth * kUnit, tubeHeight}, tubePicture);
  if (tubePicture) {
    tube.SetType(eng::ImageType::Sliced);
    // Scales the sliced borders by the same canvas units per world unit as the tube itself; a
    // picture of 100 pixels per unit gets 1.3.
    tube.SetPixelScale(kUnit / tubePicture->pixelsPerUnit);
  } else {
    tube.SetPicture(eng::PictureMaker::RoundedRect(96, 96, 40, Color::FromBytes(255, 255, 255, 60), 100,
                                                   Color::FromBytes(255, 255, 255, 220), 6));
    tube.SetType(eng::ImageType::Sliced);
  }

  // Three balls in the tube and a fourth lifted above it, as a tap lifts the top ball.
  const int colourIds[] = {1, 2, 3, 4};
  // Runs once more than the tube holds: the extra pass, i = 3, is the lifted ball.
  for (int i = 0; i <= kBallsInTube; ++i) {
    const bool lifted = i == kBallsInTube;
    // Centre heights above the foot are 0.8, 2.0 and 3.2 world units, so the top ball ends at
    // 3.75, inside the tube's 4.1.
    const float slot = kTubeFoot + kBallDiameter / 2 + kBallSpacing * float(i);
    // The lifted centre is 4.1 + 0.65 + 0.55 = 5.3 world units above the foot, 689 canvas units.
    const float y = lifted ? tubeHeight / kUnit + kHoverAboveTube + kBallDiameter / 2 : slot;
    // The colour id is used directly as the index into the list, so the entry at 0 is not used
    // here.
    eng::PicturePtr picture = DefaultItemPicture("ItemConfigs/BallConfigs", "ballByIds", size_t(colourIds[i]));
    // Green rises by 40 per ball, from 90 to 210, so the substitute balls still differ in colour.
    if (!picture) picture = eng::PictureMaker::Circle(128, Color::FromBytes(240, 90 + 40 * i, 80), 100);
    const std::string name = "Ball" + std::to_string(i + 1);
    AddImage(logo, name.c_str(), {0.5f, 0.5f}, {kLogoFoot.x, kLogoFoot.y + y * kUnit}, {ballSize, ballSize},
             std::move(picture));
  }
}

nLocalization::LocalizedLabel& AddLabel(eng::Object& root, const char* name, float y, Vec2 size, float fontSize,
                                        const char* key) {
  auto& object = AddElement(root, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, size);
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(fontSize);
  text.SetWeight(eng::FontWeight::Bold);
  text.SetColor(Color::White());
  text.SetShadow({0, -6}, {0, 0, 0, 0.35f});
  text.SetRaycastTarget(false);
  auto& label = object.AddComponent<nLocalization::LocalizedLabel>();
  // The label is given its text before its key, so the translation has somewhere to go.
  label.text = &text;
  label.SetKey(key);
  return label;
}

eng::UIImage& BuildBar(eng::Object& root) {
  auto& track = AddImage(root, "ProgressBar", {0.5f, 0.5f}, {0, kBarY}, kBarSize,
                         eng::PictureMaker::RoundedRect(96, int(kBarSize.y), kBarSize.y / 2, kTrackColor, 100, kTrackEdge, 3));
  track.SetType(eng::ImageType::Sliced);
  // The inset comes off both sides: 760 x 64 leaves a fill of 740 x 44, and half its height as the
  // radius makes the ends round.
  const Vec2 fillSize{kBarSize.x - 2 * kBarInset, kBarSize.y - 2 * kBarInset};
  auto& fill = AddImage(track.GetObject(), "Fill", {0.5f, 0.5f}, {0, 0}, fillSize,
                        eng::PictureMaker::RoundedRect(96, int(fillSize.y), fillSize.y / 2, kFillColor, 100));
  fill.SetType(eng::ImageType::Filled);
  fill.SetFillMethod(eng::FillMethod::Horizontal);
  fill.SetFillOrigin(eng::FillOrigin::Left);
  fill.SetFillSliced(true);  // the filled part keeps its rounded ends
  fill.SetFillAmount(0);
  return fill;
}

}  // namespace

// Does nothing until there is a picture and an area to cover, so it can be called every frame and
// before the layout is complete.
void CoverParent::Fit() {
  auto* rect = GetObject().GetComponent<eng::UIRect>();
  if (!rect || !image || !image->GetPicture()) return;
  const eng::UIRect* parent = rect->ParentRect();
  const eng::Canvas* canvas = rect->GetCanvas();
  if (!parent && !canvas) return;
  const Vec2 area = parent ? parent->Size() : canvas->Size();
  const eng::Rect source = image->GetPicture()->source;
  if (source.w <= 0 || source.h <= 0) return;
  // The larger ratio covers both directions: a 1000 x 1000 picture in a 1080 x 1920 area scales by
  // max(1.08, 1.92) to 1920 x 1920, and 420 units hang over on each side.
  const float scale = std::max(area.x / source.w, area.y / source.h);
  rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {source.w * scale, source.h * scale});
}

LoadingScreenParts BuildLoadingScreenArt(eng::Object& root) {
  auto& canvas = root.AddComponent<eng::Canvas>();
  canvas.SetReferenceResolution({1080, 1920});
  canvas.SetExpand(true);  // the whole reference area shows in a landscape or a narrow window too
  canvas.SetSortOrder(kLoadingScreenSortOrder);
  LoadingScreenParts parts;
  parts.group = &root.AddComponent<eng::CanvasGroup>();
  BuildBackground(root);
  BuildLogo(root);
  AddLabel(root, "Title", kTitleY, {1040, 200}, 132, "Menu.Title");  // seven wide characters fit
  parts.fill = &BuildBar(root);
  // Fitted at once rather than at the first LateUpdate, after the canvas has its resolution and
  // expand mode, on which the area depends.
  if (auto* background = root.FindChild("Background")) background->GetComponent<CoverParent>()->Fit();
  return parts;
}

}  // namespace nLoading
