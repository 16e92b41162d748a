#include "ui/panels/UiIngame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "ui/panels/PanelArt.h"

namespace nUI {

using namespace nPanelArt;

namespace {

constexpr float kButton = 136;        // the square buttons of the top bar
constexpr float kMargin = 36;         // from the screen's edges
constexpr float kGap = 24;            // between neighbouring buttons
constexpr float kPillWidth = 560, kPillHeight = 112;
constexpr float kCoinWidth = 300, kCoinHeight = 112;
// One row has the title in the middle, Home and Replay at the left, the coins and skip (the
// wider group) at the right. Each half holds half the title and the wider group (their widths
// at scale 1, which grow with the scale), a margin and a little air: a canvas that wide takes
// the top bar in one row, and a wider one scales it up to kWideScale.
constexpr float kHalfRowItems = kPillWidth / 2 + kCoinWidth + kGap + kButton;
constexpr float kHalfRowRoom = kMargin + 40;
constexpr float kOneRowWidth = 2 * (kHalfRowItems + kHalfRowRoom);
constexpr float kWideScale = 1.35f;
constexpr float kSlot = 184;
constexpr float kSlotGap = 28;

void Move(eng::Object* object, eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 position) {
  if (!object) return;
  auto& rect = eng::RequireRect(*object);
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
}

}  // namespace

void UiIngame::Build() {
  if (!gInstance) gInstance = this;
  if (!uiGroup) uiGroup = &AddStretched(*panelGroup, "UiGroup");
  BuildTopBar();
  BuildBottomBar();
  AddShowHideTweens(GetObject(), "PanelGroup");
  Relayout();
}

void UiIngame::BuildTopBar() {
  levelPill_ = &AddHolder(*panelGroup, "LevelPill", {{0.5f, 1}, {0.5f, 1}, {0, -40}, {kPillWidth, kPillHeight}});
  AddSliced(*levelPill_, "Tray", "tray", Centre({0, 0}, {kPillWidth, kPillHeight}));
  lblLevel = &AddLabel(*levelPill_, "TxtLevel", Centre({0, 2}, {kPillWidth - 40, kPillHeight}), 64);
  txtLevel = lblLevel->text.Get();
  coinSlot = &AddHolder(*panelGroup, "CoinSlot", {{1, 1}, {1, 1}, {-200, -48}, {kCoinWidth, kCoinHeight}});

  // The buttons stand in corner holders, which the layout scales (a button's own scale is its
  // press feedback's).
  topLeft_ = &AddHolder(*uiGroup, "TopLeft", {{0, 1}, {0, 1}, {kMargin, -kMargin}, {2 * kButton + kGap, kButton}});
  topRight_ = &AddHolder(*uiGroup, "TopRight", {{1, 1}, {1, 1}, {-kMargin, -kMargin}, {kButton, kButton}});
  const Place left{{0, 0.5f}, {0, 0.5f}, {0, 0}, {kButton, kButton}};
  const Place right{{1, 0.5f}, {1, 0.5f}, {0, 0}, {kButton, kButton}};
  btnHome = &AddButton(*topLeft_, "BtnHome", left, Look(kBlue, "icon_home"), [this] { ClickHome(); });
  btnReplay = &AddButton(*topLeft_, "BtnReplay", right, Look(kBlue, "icon_replay"), [this] { ClickReplay(); });
  btnSkipLevel = &AddButton(*topRight_, "BtnSkipLevel", right, Look(kOrange, "icon_skip"), [this] { ClickSkipLevel(); });
  btnSkipLevel->SetActive(false);
}

void UiIngame::BuildBottomBar() {
  const float width = 2 * kSlot + kSlotGap + 56, height = kSlot + 44;
  bottomBar = &AddHolder(*uiGroup, "BottomBar", {{0.5f, 0.2f}, {0.5f, 0.5f}, {0, 0}, {width, height}});
  AddSliced(*bottomBar, "Tray", "tray", Centre({0, 0}, {width, height}));
  auto slot = [&](const char* name, float x, const char* icon) {
    auto& holder = AddHolder(*bottomBar, name, Centre({x, 0}, {kSlot, kSlot}));
    AddImage(holder, "Frame", "slot", Centre({0, 0}, {kSlot, kSlot}));
    // What the slot will hold, faint until its button arrives.
    AddImage(holder, "Placeholder", icon, Centre({0, 0}, {88, 88}), eng::Color{1, 1, 1, 0.35f});
    return &holder;
  };
  const float x = (kSlot + kSlotGap) / 2;
  slotUndo = slot("SlotUndo", -x, "icon_undo");
  slotAddTube = slot("SlotAddTube", x, "icon_addtube");
}

float UiIngame::BottomBarFraction(float orthographicSize) {
  if (orthographicSize <= 0) return 0.2f;
  // Clamped so the bar stays whole on screen even under a very wide view.
  return std::clamp(kBottomBarHeightInWorld / (2 * orthographicSize), 0.07f, 0.4f);
}

void UiIngame::Relayout() {
  const auto* rect = panelGroup ? panelGroup->GetComponent<eng::UIRect>() : nullptr;
  if (!rect) return;
  const eng::Vec2 size = rect->Size();
  const eng::Camera* camera = eng::Camera::Main();
  const float fraction = BottomBarFraction(camera ? camera->OrthographicSize() : 12);
  if (size == laidOutFor_ && fraction == laidOutFraction_) return;
  laidOutFor_ = size;
  laidOutFraction_ = fraction;

  // The bar's centre is the point the camera shows `kBottomBarHeightInWorld` units above its
  // bottom edge, whatever the screen's shape.
  Move(bottomBar, {0.5f, fraction}, {0.5f, 0.5f}, {0, 0});

  // A wide screen is drawn at its height, so everything is smaller there: the bars grow back
  // to a finger's size, with room to spare at the sides.
  const bool oneRow = size.x >= kOneRowWidth;
  const float k = oneRow ? std::clamp((size.x / 2 - kHalfRowRoom) / kHalfRowItems, 1.0f, kWideScale) : 1;
  for (eng::Object* object : {topLeft_, topRight_, levelPill_, coinSlot, bottomBar})
    if (object) object->GetTransform().SetLocalScale({k, k, 1});
  const float rowY = -kMargin;
  Move(coinSlot, {1, 1}, {1, 1}, {-kMargin - (kButton + kGap) * k, rowY - (kButton - kCoinHeight) / 2 * k});
  if (oneRow)  // the title in the middle of the one row
    Move(levelPill_, {0.5f, 1}, {0.5f, 1}, {0, rowY - (kButton - kPillHeight) / 2 * k});
  else  // portrait: the buttons and the coins on the first row, the title below
    Move(levelPill_, {0.5f, 1}, {0.5f, 1}, {0, rowY - kButton - 22});
}

void UiIngame::LateUpdate() {
  if (IsShow) Relayout();
}

void UiIngame::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  PanelUI::OnDestroy();
}

void UiIngame::UpdateTextLevel(const std::string& text) {
  levelText_ = text;
  if (!lblLevel) return;
  if (text == "Special") lblLevel->SetKey("SpecialLevel.Title", {});
  else lblLevel->SetKey("Gameplay.Level", {text});
}

void UiIngame::ShowUI(bool isShow) {
  eng::Log::Info(std::string("ShowUI: ") + (isShow ? "True" : "False"));
  if (uiGroup) uiGroup->SetActive(isShow);
}

void UiIngame::ShowBtnSkipLevel(bool isShow) {
  if (btnSkipLevel) btnSkipLevel->SetActive(isShow);
}

}  // namespace nUI
