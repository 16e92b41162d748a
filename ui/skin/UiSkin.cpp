/*
 * Builds the skin shop's header, tab buttons and scrolling pages, then fills one grid per tab from
 * the item catalogues. Build makes the SkinTabManager first, because BuildTabs and BuildPages
 * store in it the highlights and pages it works with, and registers the cell templates that
 * BuildGrids instantiates later, from Start. A tab is identified by its index, so RecordsOfTab,
 * PageName, Content and the grid list in BuildPages must agree on the order. Opening a closed shop
 * resets it to the first tab. The coin button keeps one ad request open at a time through
 * coinAdPending_.
 */
#include "ui/skin/UiSkin.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIGraphic.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UILayout.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIScrollView.h"
#include "engine/present/ui/UIText.h"
#include "levels/GameConfig.h"
#include "playerdata/PersistentData.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/coins/CoinController.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/UiController.h"
#include "ui/skin/ShopArt.h"
#include "ui/skin/ShopCells.h"
#include "ui/skin/ShopRewarded.h"
#include "ui/skin/UiBaseItem.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI::nPanel {
namespace {

using namespace nPanelArt;
using namespace nDataConfig::nItemConfig;
using nSkin::SkinTabManager;

// Canvas units from the screen's top edge.
constexpr float kTitleY = -300;
constexpr float kTabsY = -474;
constexpr float kPagesTop = 584;
constexpr float kPagesBottom = 30;
constexpr eng::Vec2 kTabSize{226, 172};
constexpr float kTabStep = 246;
// The pages are as wide as the screen allows, but never wider than the slide between two tabs
// (2000 units), so a page that has slid out is wholly out of sight.
constexpr float kPagesMargin = 40;
constexpr float kPagesMaxWidth = 1960;

// Keeps the pages' width to the screen's, within kPagesMaxWidth (a landscape window is wider).
class FitPagesWidth : public eng::Component {
 public:
  // Fitted again each frame, so a resized window is followed without any resize event.
  void LateUpdate() override { Fit(); }
  void Fit() {
    auto& rect = eng::RequireRect(GetObject());
    const eng::UIRect* parent = rect.ParentRect();
    if (!parent) return;
    // The pages hang on the parent's centre line, so half the width goes to each side. A parent
    // 1080 wide gives 1080 - 80 = 1000, offsets -500 and 500; one 2400 wide gives 2320, cut to
    // 1960; one narrower than 80 gives 0 rather than a negative width. The vertical offsets are
    // passed back unchanged.
    const float width = std::clamp(parent->Size().x - 2 * kPagesMargin, 0.0f, kPagesMaxWidth);
    rect.SetOffsetMin({-width / 2, rect.OffsetMin().y});
    rect.SetOffsetMax({width / 2, rect.OffsetMax().y});
  }
};

// The catalogues by tab index, and each tab button's picture.
std::vector<std::shared_ptr<const BaseItemConfig>> RecordsOfTab(int tab) {
  // Each catalogue holds records of its own type; copying them into pointers to the shared base
  // lets callers treat the tabs alike.
  const auto all = [](const auto& records) {
    return std::vector<std::shared_ptr<const BaseItemConfig>>(records.begin(), records.end());
  };
  switch (tab) {
    case 0: return all(TubeConfig::GetAll());
    case 1: return all(ThemeConfig::GetAll());
    case 2: return all(BallConfig::GetAll());
    case 3: return all(LidConfig::GetAll());
    default: return {};
  }
}

// The index is not checked, so it must lie in 0 to kTabCount - 1.
const char* PageName(int tab) {
  static constexpr const char* kNames[SkinTabManager::kTabCount] = {"PageTubes", "PageThemes", "PageBalls", "PageLids"};
  return kNames[tab];
}

}  // namespace

void UiSkin::Build() {
  // The first shop built keeps the instance; OnDestroy clears it only for the shop that holds it.
  if (!gInstance) gInstance = this;
  tabManager = &GetObject().AddComponent<SkinTabManager>();
  tabManager->uiSkin = this;
  nSkin::RegisterCellTemplates(GetObject().GetWorld());
  BuildHeader();
  auto& content = AddStretched(*panelGroup, "Content");
  txtTitle = &AddLabel(content, "Title", {{0.5f, 1}, {0.5f, 0.5f}, {0, kTitleY}, {900, 140}}, 100,
                       SkinTabManager::kTitleKeys[0]);
  txtTitle->text->SetOutline(6, kInk);
  txtTitle->text->SetShadow({0, -8}, kShadowInk);
  BuildTabs(content);
  BuildPages(content);
  AddShowHideTweens(GetObject(), "PanelGroup/Content");
}

void UiSkin::BuildHeader() {
  btnBack = &AddButton(*panelGroup, "BtnBack", {{0, 1}, {0, 1}, {40, -36}, {140, 140}}, Look(kBlue, "icon_back"),
                       [this] { ClickBack(); });
  coinSlot = &AddHolder(*panelGroup, "CoinSlot", {{1, 1}, {1, 1}, {-40, -44}, {330, 112}});
  const eng::Vec2 size{300, 112};
  btnCoinAds = &AddButton(*panelGroup, "BtnCoinAds", {{1, 1}, {1, 1}, {-40, -176}, size}, Look(kGreen, ""),
                          [this] { ClickCoinAds(); });
  auto& icon = btnCoinAds->GetWorld().CreateObject("Icon", btnCoinAds);
  // Icon and label share the 300-unit button: the icon's centre is at -150 + 58 = -92, so it ends
  // at -60, and the label, 190 wide and centred at 34, begins at -61.
  eng::RequireRect(icon).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {-size.x / 2 + 58, 5}, {64, 64});
  icon.AddComponent<eng::UIImage>(nSkin::art::VideoIcon(64)).SetRaycastTarget(false);
  lblCoinAds = &AddLabel(*btnCoinAds, "LblCoinAds", Centre({34, 5}, {size.x - 110, size.y}), 60);
  lblCoinAds->SetKey("Skin.CoinAds", {std::to_string(nDataConfig::GameConfig::CoinEarnAds)});
}

void UiSkin::BuildTabs(eng::Object& content) {
  auto& tabs = AddHolder(content, "Tabs", {{0.5f, 1}, {0.5f, 0.5f}, {0, kTabsY}, {4 * kTabStep, kTabSize.y}});
  for (int i = 0; i < SkinTabManager::kTabCount; ++i) {
    const std::string name = "BtnTab" + std::to_string(i);
    // Centres the row on its holder: the four tabs stand at -369, -123, 123 and 369, with 246 -
    // 226 = 20 units between neighbours.
    auto& tab = AddHolder(tabs, name.c_str(), Centre({(float(i) - 1.5f) * kTabStep, 0}, kTabSize));
    auto& face = tab.AddComponent<eng::UIImage>(Picture("tray"));  // the tap area
    face.SetType(eng::ImageType::Sliced);
    // The index is captured by value, since the click comes long after the loop has ended.
    tab.AddComponent<eng::UIButtonBase>().onClick.Add([this, i] { tabManager->ClickButton(i); });
    tab.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.92f;
    tabManager->activeButtons[size_t(i)] = &AddSliced(tab, "Active", "button", Centre({0, 0}, kTabSize), kPurple, 0.8f).GetObject();
    const auto records = RecordsOfTab(i);
    auto& picture = AddHolder(tab, "Icon", Centre({0, 8}, {120, 120}));
    // The tab shows its catalogue's first item; an empty catalogue leaves the image without a
    // picture.
    auto& image = picture.AddComponent<eng::UIImage>(records.empty() ? nullptr : records.front()->previewImg.Get());
    image.SetPreserveAspect(true);
    // The picture lies over the tray face, so it must let taps through to it.
    image.SetRaycastTarget(false);
    tabButtons[size_t(i)] = &tab;
  }
}

void UiSkin::BuildPages(eng::Object& content) {
  auto& pages = AddHolder(content, "Pages", {});
  auto& rect = eng::RequireRect(pages);
  // Anchored to the centre line across and stretched from bottom to top, so the height follows the
  // screen while the width comes from the offsets alone.
  rect.SetAnchors({0.5f, 0}, {0.5f, 1});
  rect.SetPivot({0.5f, 0.5f});
  // A starting width of 1000 that holds until FitPagesWidth first runs; it replaces the x values
  // and keeps these y values.
  rect.SetOffsetMin({-500, kPagesBottom});
  rect.SetOffsetMax({500, -kPagesTop});
  // Clips whatever leaves the pages' area, both a grid scrolled past its edge and a page slid
  // aside.
  pages.AddComponent<eng::UIRectMask>();
  pages.AddComponent<FitPagesWidth>();
  // Addresses of the members, so that the loop can fill each content field by tab index.
  eng::Object** grids[SkinTabManager::kTabCount] = {&contentTubes, &contentThemes, &contentBalls, &contentLids};
  for (int i = 0; i < SkinTabManager::kTabCount; ++i) {
    auto& page = AddStretched(pages, PageName(i));
    auto& scroll = page.AddComponent<eng::UIScrollView>();
    auto& grid = page.GetWorld().CreateObject("Grid", &page);
    auto& gridRect = eng::RequireRect(grid);
    // As wide as the page and pinned to its top edge; with the pivot on that edge too, the height
    // that the layout fits to the cells grows downwards.
    gridRect.SetAnchors({0, 1}, {1, 1});
    gridRect.SetPivot({0.5f, 1});
    gridRect.SetAnchoredPosition({0, 0});
    gridRect.SetSizeDelta({0, 0});
    auto& layout = grid.AddComponent<eng::UIGridLayout>();
    layout.cellSize = nSkin::kCellSize;
    layout.spacing = nSkin::kCellSpacing;
    layout.padding = {0, 0, 16, 60};
    layout.childAlignment = eng::UIChildAlignment::UpperCenter;
    layout.fitHeightToContent = true;
    scroll.SetContent(&gridRect);
    *grids[i] = &grid;
    tabManager->contents[size_t(i)] = &page;
  }
}

void UiSkin::Start() { BuildGrids(); }

// Safe to repeat, as each grid is emptied before it is filled. Children go from the last to the
// first and are destroyed at once, because the loop ends only when ChildCount has dropped to 0.
void UiSkin::BuildGrids() {
  auto& world = GetObject().GetWorld();
  for (int tab = 0; tab < SkinTabManager::kTabCount; ++tab) {
    eng::Object* grid = Content(tab);
    if (!grid) continue;
    while (grid->ChildCount() > 0) world.DestroyImmediate(*grid->Child(grid->ChildCount() - 1));
    for (const auto& record : RecordsOfTab(tab)) {
      // The template is chosen by the record's own item type, not by the tab. When no cell comes
      // back, or it carries no UiBaseItem, the record is passed over and the rest still get their
      // cells.
      eng::Object* cell = world.Instantiate(nSkin::CellTemplateOf(record->GetItemType()), grid, {});
      if (auto* item = cell ? cell->GetComponent<nItem::UiBaseItem>() : nullptr) item->SetConfig(record);
    }
  }
}

eng::Object* UiSkin::Content(int tab) const {
  switch (tab) {
    case 0: return contentTubes;
    case 1: return contentThemes;
    case 2: return contentBalls;
    case 3: return contentLids;
    default: return nullptr;
  }
}

// A call while the shop is already open leaves the player's tab and scroll position as they are.
void UiSkin::SShow() {
  // The first tab is chosen before the screen switches on, so the cells of the other tabs stay
  // asleep (a free item is granted when its own tab shows it).
  if (!IsShow) OpenOnFirstTab();
  PanelUI::SShow();
}

void UiSkin::OpenOnFirstTab() {
  tabManager->SetTabIndex(0, /*isForce=*/true);
  // All pages are rewound, not just the first, so a tab chosen later also starts at its top.
  // Movement is stopped before the position is set, otherwise a leftover fling could carry the
  // grid away again.
  for (eng::Object* page : tabManager->contents)
    if (auto* scroll = page ? page->GetComponent<eng::UIScrollView>() : nullptr) {
      scroll->StopMovement();
      scroll->SetVerticalPosition(1);  // the top of the grid
    }
}

void UiSkin::ClickBack() {
  if (auto* ui = UiController::gInstance) ui->ShowMenu();
}

// The flag is raised before the request, so further taps are ignored until one of the two
// callbacks lowers it. Both must do so, or the button would stay dead for as long as the shop
// lives.
void UiSkin::ClickCoinAds() {
  if (coinAdPending_) return;
  coinAdPending_ = true;
  // The answer may arrive after the shop is destroyed, so the callbacks hold a Ref and test it
  // instead of capturing this.
  eng::Ref<UiSkin> self(this);
  nSkin::RequestRewarded(
      kCoinAdsPlacement,
      [self] {
        auto* shop = self.Get();
        if (shop) shop->coinAdPending_ = false;
        // The reward does not depend on the shop: with the shop gone the coins are still paid, and
        // with no counter they are added straight to the stored balance.
        auto* coins = nButtonCoin::CoinController::gInstance;
        if (!coins) {
          eng::Log::Warning("No coin counter: the ad's coins are added without showing them");
          nController::PersistentData::Coin().Value(nController::PersistentData::Coin().Value() +
                                                    nDataConfig::GameConfig::CoinEarnAds);
          return;
        }
        // Without the shop or its label the coins fly from the world origin.
        const eng::Vec3 from = shop && shop->lblCoinAds ? eng::RequireRect(shop->lblCoinAds->GetObject()).WorldPosition()
                                                        : eng::Vec3{};
        coins->FlyCoinVfx(nDataConfig::GameConfig::CoinEarnAds, from);
      },
      [self] {
        if (auto* shop = self.Get()) shop->coinAdPending_ = false;
      });
}

void UiSkin::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  PanelUI::OnDestroy();
}

}  // namespace nUI::nPanel
