#include "services/cheat/CheatTools.h"

#include "engine/core/World.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "services/cheat/CheatSystem.h"
#include "services/cheat/UiButtonCheat.h"
#include "services/cheat/UiPopUpCheat.h"
#include "ui/panels/UiIngame.h"

namespace nCheat {

CheatTools BuildCheatTools(eng::World& world, eng::Object& screens) {
  CheatTools tools;
  tools.panel = &BuildCheatPanel(screens);
  tools.keys = &world.CreateObject("CheatSystem").AddComponent<CheatSystem>();
  return tools;
}

UiButtonCheat& AddCheatButton(nUI::UiIngame& ingame) {
  // The title's pill: it moves and scales with the screen's layout, and the button with it.
  eng::Object* title = ingame.txtLevel ? ingame.txtLevel->GetObject().Parent() : ingame.panelGroup;
  auto& object = ingame.GetObject().GetWorld().CreateObject("UiButtonCheat", title);
  eng::RequireRect(object).Stretch();
  object.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // seen by taps only
  return object.AddComponent<UiButtonCheat>();
}

}  // namespace nCheat
