/*
 * Builds the counter's objects, joins them to a CoinController and registers the template that the
 * flying coins are made from. CoinCounterLook then checks in LateUpdate for a new canvas scale or
 * a new number, and repaints or resizes only on a change. The pill and icon images start without a
 * picture, so Repaint has to run before they can show one.
 */
#include "ui/coins/CoinCounter.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "ui/coins/CoinArt.h"

namespace nUI::nButtonCoin {
namespace {

// Canvas units.
constexpr eng::Vec2 kCounterSize{300, 104};  // the narrowest; it widens for a long number
constexpr eng::Vec2 kCounterMargin{44, 44};  // from the canvas's top-right corner
constexpr float kIconSize = 128;
constexpr float kFlyingCoinSize = 84;
constexpr float kFontSize = 60;
constexpr float kTextLeft = kIconSize - 6;  // the number starts right of the coin
constexpr float kTextRight = 30;

// The const_cast is there for RequireRect; the object is only read. Without a canvas the scale
// falls back to 0.5.
float ScaleOf(const eng::Object& object) {
  const eng::Canvas* canvas = eng::RequireRect(const_cast<eng::Object&>(object)).GetCanvas();
  return canvas ? canvas->Scale() : 0.5f;
}

int PixelsFor(float units, float scale) { return std::max(1, int(std::ceil(units * scale))); }

// One coin picture at the size it is shown, redrawn only when the canvas scale changes.
class CoinPictures {
 public:
  // Coins launched together have the same diameter and so share one picture; the first call paints
  // it, as picture_ starts empty.
  eng::PicturePtr At(float units, float scale) {
    const int diameter = PixelsFor(units, scale);
    if (!picture_ || diameter != diameter_) {
      diameter_ = diameter;
      picture_ = art::CoinPicture(diameter, scale);
    }
    return picture_;
  }

 private:
  int diameter_ = 0;
  eng::PicturePtr picture_;
};

// Keeps the counter's pictures as sharp as the window (repainted when the canvas scale changes:
// a resized window, a rotated screen) and the pill as wide as the number needs, growing to the
// left from the corner.
class CoinCounterLook : public eng::Component {
 public:
  eng::UIImage* pill = nullptr;
  eng::UIImage* icon = nullptr;
  eng::UIText* amount = nullptr;

  void LateUpdate() override {
    if (ScaleOf(GetObject()) != paintedScale_) Repaint();
    if (amount && amount->Text() != sizedFor_) FitWidth();
  }
  void FitWidth() {
    sizedFor_ = amount->Text();
    // The text may take 300 - 122 - 30 = 148 units before the counter widens; a number 200 wide
    // makes it 352.
    const float width = std::max(kCounterSize.x, kTextLeft + amount->PreferredSize().x + kTextRight);
    eng::RequireRect(GetObject()).SetSizeDelta({width, kCounterSize.y});
  }
  void Repaint() {
    const float scale = ScaleOf(GetObject());
    paintedScale_ = scale;
    if (pill) {
      pill->SetPicture(art::PillPicture(kCounterSize.y, scale));
      // Turns picture pixels back into canvas units: at scale 0.5 a pixel covers 2 units.
      pill->SetPixelScale(1 / scale);
    }
    if (icon) icon->SetPicture(art::CoinPicture(PixelsFor(kIconSize, scale), scale));
  }
 private:
  // Starts at 0, which differs from a real scale, so a look not painted yet is painted on its
  // first LateUpdate.
  float paintedScale_ = 0;
  std::string sizedFor_;
};

eng::Object& AddChild(eng::Object& parent, const char* name) { return parent.GetWorld().CreateObject(name, &parent); }

eng::UIImage& AddPill(eng::Object& counter) {
  auto& object = AddChild(counter, "Pill");
  auto& rect = eng::RequireRect(object);
  rect.Stretch();
  // The picture includes the shadow's margin, so the rect reaches past the counter by that much.
  // On the left the offset is 64 - 10 - 20 = 34, and the visible pill starts at 54.
  const float margin = art::PillMargin();
  // The pill runs from under the coin's centre to the right end.
  rect.SetOffsetMin({kIconSize / 2 - 10 - margin, -margin});
  rect.SetOffsetMax({margin, margin});
  auto& image = object.AddComponent<eng::UIImage>();
  image.SetType(eng::ImageType::Sliced);
  image.SetRaycastTarget(false);
  return image;
}

eng::UIImage& AddIcon(eng::Object& counter) {
  auto& object = AddChild(counter, "Icon");
  eng::RequireRect(object).Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {kIconSize, kIconSize});
  auto& image = object.AddComponent<eng::UIImage>();
  image.SetRaycastTarget(false);
  return image;
}

eng::UIText& AddAmount(eng::Object& counter) {
  auto& object = AddChild(counter, "TxtCoinAmount");
  auto& rect = eng::RequireRect(object);
  rect.Stretch();
  rect.SetOffsetMin({kTextLeft, 0});
  rect.SetOffsetMax({-kTextRight, 0});
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(kFontSize);
  text.SetWeight(eng::FontWeight::Bold);
  text.SetColor(eng::Color::White());
  text.SetShadow({0, -4}, {0, 0, 0, 0.4f});
  text.SetAlignment(eng::TextAlignH::Center, eng::TextAlignV::Middle);
  text.SetRaycastTarget(false);
  return text;
}

void RegisterFlyingCoin(eng::World& world) {
  // The template's callback shares ownership, so the cached picture outlives this call and serves
  // later launches too.
  auto pictures = std::make_shared<CoinPictures>();
  world.RegisterTemplate(kFlyingCoinTemplate, [pictures](eng::Object& coin) {
    eng::RequireRect(coin).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kFlyingCoinSize, kFlyingCoinSize});
    // The scale is read for each coin, so coins launched after a resize are painted for the new
    // scale.
    auto& image = coin.AddComponent<eng::UIImage>(pictures->At(kFlyingCoinSize, ScaleOf(coin)));
    image.SetRaycastTarget(false);
  });
}

}  // namespace

CoinController& BuildCoinCounter(eng::Object& canvas, std::vector<lib::tarn::UI::BaseUI::PanelUI*> showOn) {
  auto& world = canvas.GetWorld();
  RegisterFlyingCoin(world);
  auto& root = AddChild(canvas, "CoinController");
  eng::RequireRect(root).Stretch();

  auto& counter = AddChild(root, "BtnCoin");
  eng::RequireRect(counter).Place({1, 1}, {1, 1}, {-kCounterMargin.x, -kCounterMargin.y}, kCounterSize);
  auto& look = counter.AddComponent<CoinCounterLook>();
  look.pill = &AddPill(counter);
  look.icon = &AddIcon(counter);
  look.Repaint();
  eng::UIText& amount = AddAmount(counter);
  look.amount = &amount;

  auto& controller = root.AddComponent<CoinController>();
  controller.btnCoin = &counter;
  // Coins land on the icon, and PunchTarget swells it alone, not the whole counter.
  controller.coinTarget = &look.icon->GetObject();
  controller.flyingCoinTemplate = kFlyingCoinTemplate;
  controller.txtCoinAmount = &amount;
  // Null panels are left out, so counterSlots, which stays empty here, has to follow the order of
  // showCoinPanels and not that of showOn.
  for (auto* panel : showOn)
    if (panel) controller.showCoinPanels.emplace_back(panel);
  // The number has to be set before FitWidth, which measures it.
  controller.UpdateCoinAmount();
  look.FitWidth();
  return controller;
}

}  // namespace nUI::nButtonCoin
