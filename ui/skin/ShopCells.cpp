/*
 * Builds the shop's cells from code and registers one template per kind of item. BuildCell makes
 * the card, adds the cell component and fills in its pointers to the picture, lock, buttons and
 * tick; it decides nothing about which of them is seen. That is left to UiBaseItem, which switches
 * the groups when it has a config and when the item in use changes. Taps reach the cell through
 * references that are checked first, and the shared pictures are drawn once per registration.
 */
#include "ui/skin/ShopCells.h"

#include <memory>

#include "engine/present/PictureMaker.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/coins/CoinArt.h"
#include "ui/panels/PanelArt.h"
#include "ui/skin/ShopArt.h"
#include "ui/skin/UiBaseItem.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI::nSkin {
namespace {

using namespace nPanelArt;
using nDataConfig::nItemConfig::eItemType;

// Canvas units, from the cell's centre.
constexpr eng::Vec2 kPreviewCentre{0, 34};
constexpr float kPreviewSize = 200;
constexpr float kFullFramePreviewSize = 232;  // themes fill their picture to the edge
// The bottom slot spans y from -174 to -78, inside the cell's lower edge at -180. A 200-unit
// preview ends at -66, leaving 12 units between them.
constexpr eng::Vec2 kBottomCentre{0, -126};
constexpr eng::Vec2 kBottomSize{256, 96};
constexpr float kBadgeSize = 76;
constexpr eng::Color kVeil{0.10f, 0.06f, 0.22f, 0.38f};
constexpr eng::Color kBadgeInk = eng::Color::FromBytes(58, 44, 96);

// The pictures every cell shares, drawn once when the templates are registered.
struct CellArt {
  // The icons are drawn slightly larger than the squares that show them (56 for 54, 48 for 46), so
  // they are scaled down and not up.
  eng::PicturePtr video = art::VideoIcon(56);
  eng::PicturePtr coin = nButtonCoin::art::CoinPicture(56, 1);
  eng::PicturePtr lock = art::LockIcon(48);
  eng::PicturePtr lockBadge = eng::PictureMaker::Circle(int(kBadgeSize), kBadgeInk, 1);
  eng::PicturePtr inUseFrame = art::InUseFrame();
  eng::PicturePtr inUseBadge = art::InUseBadge(int(kBadgeSize));
};

// Takes no raycasts, so a tap on the picture goes to the button or card under it. The image is
// returned for callers that need to change its type or fill it later.
eng::UIImage& AddPicture(eng::Object& parent, const char* name, eng::PicturePtr picture, const Place& place) {
  auto& object = AddHolder(parent, name, place);
  auto& image = object.AddComponent<eng::UIImage>(std::move(picture));
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

// A button at the bottom of the cell: a tinted face, an icon at its left and a label.
eng::Object& AddBottomButton(eng::Object& group, const char* name, eng::Color tint, eng::PicturePtr icon,
                             std::function<void()> onClick, nLocalization::LocalizedLabel** label) {
  // The caller's label pointer is written unconditionally, so it must not be null. The caller also
  // sets the label's text.
  auto& button = AddButton(group, name, Centre({0, 0}, kBottomSize), Look(tint, ""), std::move(onClick));
  const float lift = kBottomSize.y * 0.04f;
  // The icon's centre is at -128 + 48 = -80, so it covers x from -107 to -53. The label, 160 wide
  // around 28, starts at -52, just clear of it.
  AddPicture(button, "Icon", std::move(icon), Centre({-kBottomSize.x / 2 + 48, lift}, {54, 54}));
  *label = &AddLabel(button, "Label", Centre({28, lift}, {kBottomSize.x - 96, kBottomSize.y}), 46);
  return button;
}

// Everything hangs under GroupLock, so one switch hides the veil, badge and level pill together.
// The pill has a switch of its own because it shares the bottom slot with the coin button: a coin
// item not yet owned shows its lock and its price at once, so UiBaseItem hides the pill for it.
void BuildLock(eng::Object& cell, nItem::UiBaseItem& item, const CellArt& pictures) {
  item.groupLock = &AddStretched(cell, "GroupLock");
  AddSliced(*item.groupLock, "Veil", "tray", Centre(kPreviewCentre, {kFullFramePreviewSize, kFullFramePreviewSize}), kVeil);
  // The badge sits in the top left corner, centred at (-98, 128); the tick's badge takes the top
  // right.
  auto& badge = AddPicture(*item.groupLock, "Badge", pictures.lockBadge,
                           Centre({-kCellSize.x / 2 + 52, kCellSize.y / 2 - 52}, {kBadgeSize, kBadgeSize}));
  AddPicture(badge.GetObject(), "Lock", pictures.lock, Centre({0, 2}, {46, 46}));
  item.groupLevelUnlock = &AddHolder(*item.groupLock, "LevelPill", Centre(kBottomCentre, kBottomSize));
  AddSliced(*item.groupLevelUnlock, "Face", "tray", Centre({0, 0}, kBottomSize), eng::Color{0.35f, 0.28f, 0.55f, 1}, 0.8f);
  item.txtLevelUnlock = &AddLabel(*item.groupLevelUnlock, "TxtLevelUnlock", Centre({0, 0}, {kBottomSize.x - 30, kBottomSize.y}), 44);
}

void BuildTick(eng::Object& cell, nItem::UiBaseItem& item, const CellArt& pictures) {
  item.groupTick = &AddStretched(cell, "GroupTick");
  auto& frame = AddPicture(*item.groupTick, "Frame", pictures.inUseFrame, Centre({0, 4}, {kCellSize.x - 22, kCellSize.y - 30}));
  // AddPicture keeps the aspect, which would hold the square frame picture square; here it has to
  // fill 278 by 330, with slicing to keep its corners in shape.
  frame.SetPreserveAspect(false);
  frame.SetType(eng::ImageType::Sliced);
  auto& badge = AddPicture(*item.groupTick, "Badge", pictures.inUseBadge,
                           Centre({kCellSize.x / 2 - 40, kCellSize.y / 2 - 40}, {kBadgeSize, kBadgeSize}));
  AddImage(badge.GetObject(), "Check", "icon_check", Centre({0, 0}, {52, 52}));
}

// Runs for each cell made from a template. The component is added before its parts exist, which
// works because UiBaseItem leaves the parts alone until it has a config; SetConfig comes after the
// build.
template <class Cell>
void BuildCell(eng::Object& root, bool fullFramePreview, const CellArt& pictures) {
  eng::RequireRect(root).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCellSize);
  auto& face = root.AddComponent<eng::UIImage>(Picture("card"));  // also the cell's tap area
  face.SetType(eng::ImageType::Sliced);
  face.SetPixelScale(0.6f);
  face.SetColor(kCard);
  auto& item = root.AddComponent<Cell>();
  // The whole card is a button. ClickItem ignores the tap while the item is locked, so the button
  // needs no switching off.
  root.AddComponent<eng::UIButtonBase>().onClick.Add([cell = eng::Ref<nItem::UiBaseItem>(&item)] {
    if (auto* c = cell.Get()) c->ClickItem();
  });
  root.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.96f;

  const float preview = fullFramePreview ? kFullFramePreviewSize : kPreviewSize;
  // Made without a picture; ShowRecord puts in the item's own once the config is known.
  item.imgPreview = &AddPicture(root, "ImgPreview", nullptr, Centre(kPreviewCentre, {preview, preview}));
  BuildLock(root, item, pictures);

  const eng::Ref<nItem::UiBaseItem> cell(&item);
  // UiBaseItem shows and hides this holder, not the button inside it. The lock pill and coin
  // button use the same slot.
  item.groupBtnAds = &AddHolder(root, "GroupBtnAds", Centre(kBottomCentre, kBottomSize));
  nLocalization::LocalizedLabel* claim = nullptr;
  item.btnAds = &AddBottomButton(*item.groupBtnAds, "BtnAds", kGreen, pictures.video, [cell] {
    if (auto* c = cell.Get()) c->ClickAds();
  }, &claim);
  // The claim text is the same for every item and is set once here, while the price label is
  // handed to the cell, which fills it from its config.
  claim->SetKey("Skin.Claim");

  item.groupButtonCoin = &AddHolder(root, "GroupButtonCoin", Centre(kBottomCentre, kBottomSize));
  item.btnCoin = &AddBottomButton(*item.groupButtonCoin, "BtnCoin", kOrange, pictures.coin, [cell] {
    if (auto* c = cell.Get()) c->ClickCoin();
  }, &item.txtCoinPrice);

  BuildTick(root, item, pictures);
}

}  // namespace

// The four builders share ownership of one CellArt, so the pictures live as long as any of them is
// registered. Calling this again draws a new set. Only themes ask for the larger preview.
void RegisterCellTemplates(eng::World& world) {
  auto pictures = std::make_shared<const CellArt>();
  world.RegisterTemplate(kTubeCellTemplate,
                         [pictures](eng::Object& root) { BuildCell<nItem::UiTubeItem>(root, false, *pictures); });
  world.RegisterTemplate(kThemeCellTemplate,
                         [pictures](eng::Object& root) { BuildCell<nItem::UiThemeItem>(root, true, *pictures); });
  world.RegisterTemplate(kBallCellTemplate,
                         [pictures](eng::Object& root) { BuildCell<nItem::UiBallItem>(root, false, *pictures); });
  world.RegisterTemplate(kLidCellTemplate,
                         [pictures](eng::Object& root) { BuildCell<nItem::UiLidItem>(root, false, *pictures); });
}

const char* CellTemplateOf(eItemType type) {
  // There is no default case, so a compiler that checks enum switches can point out a newly added
  // kind. None leaves the switch and gives nullptr, which callers must expect.
  switch (type) {
    case eItemType::Tube: return kTubeCellTemplate;
    case eItemType::Theme: return kThemeCellTemplate;
    case eItemType::Ball: return kBallCellTemplate;
    case eItemType::Lid: return kLidCellTemplate;
    case eItemType::None: break;
  }
  return nullptr;
}

}  // namespace nUI::nSkin
