/*
 * Builds the backdrop and the five screens as children of the UI canvas and answers pointers to
 * them in one struct. The backdrop is made first and handed to the canvas's controller before a
 * screen is added, so bgUI is already set when the controller first switches state. The order of
 * the calls is the order of the layers.
 */
#include "ui/panels/Screens.h"

#include "engine/present/PictureMaker.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiSetting.h"
#include "ui/skin/UiSkin.h"

namespace nUI {

namespace {

template <class Panel>
Panel* AddScreen(eng::Object& canvas, const char* name) {
  auto& object = canvas.GetWorld().CreateObject(name, &canvas);
  eng::RequireRect(object).Stretch();
  return &object.AddComponent<Panel>();
}

}  // namespace

eng::Object& BuildBackdrop(eng::Object& canvas) {
  using namespace nPanelArt;
  auto& backdrop = AddStretched(canvas, "BgUI");
  auto& shade = backdrop.AddComponent<eng::UIImage>(Picture("backdrop"));
  // The shade covers the whole canvas, so as a raycast target it could take taps meant for
  // something else.
  shade.SetRaycastTarget(false);
  // Two wide glows in the screens' colours, made here: they cost the download nothing.
  const auto glow = [&](const char* name, eng::Vec2 anchor, float size, eng::Color color) {
    auto& object = AddHolder(backdrop, name, {anchor, {0.5f, 0.5f}, {0, 0}, {size, size}});
    auto& image = object.AddComponent<eng::UIImage>(eng::PictureMaker::SoftDot(128, color, 100));
    image.SetRaycastTarget(false);
  };
  // The anchor is a fraction of the canvas, here a fifth from the left and four fifths up, so the
  // glow keeps its relative place on other screen shapes while its size stays 1300 units.
  glow("GlowTop", {0.2f, 0.8f}, 1300, eng::Color{0.55f, 0.35f, 1.0f, 0.22f});
  glow("GlowBottom", {0.85f, 0.2f}, 1200, eng::Color{0.2f, 0.6f, 1.0f, 0.18f});
  backdrop.SetActive(false);
  return backdrop;
}

Screens BuildScreens(eng::Object& canvas) {
  Screens screens;
  screens.bgUI = &BuildBackdrop(canvas);
  // The canvas's own controller: while a scene is being built its components are not awake yet.
  if (auto* ui = canvas.GetComponent<UiController>()) ui->bgUI = screens.bgUI;
  screens.ingame = AddScreen<UiIngame>(canvas, "UiIngame");
  screens.menu = AddScreen<UiMenu>(canvas, "UiMenu");
  screens.endgame = AddScreen<UiEndgame>(canvas, "UiEndgame");
  screens.setting = AddScreen<UiSetting>(canvas, "UiSetting");
  screens.skin = AddScreen<nPanel::UiSkin>(canvas, "UiSkin");
  return screens;
}

}  // namespace nUI
