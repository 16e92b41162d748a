#pragma once
// The developer's cheat panel: level jumps, instant wins, skin and background swaps, the
// capture grid, coins and ad tests. It exists only in a developer start (--dev) and opens on
// the secret gesture of UiButtonCheat. It is a developer tool: its labels and answers are in
// English and are not translated.
//
// Every entry reads its field through the checks of CheatInputs.h: a bad entry (a level that is
// not a number or not in the catalogue, fewer than three numbers for the grid, a level record
// that does not read or does not fit the board, a skin, folder or picture that is not there or
// does not decode) says what is wrong on the panel and changes nothing. An entry that changes
// the board rebuilds it through the level load, as a new level would.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/present/Picture.h"
#include "playerdata/PrefsValue.h"
#include "ui/panels/PopupUI.h"

namespace eng {
class UIImage;
class UIInputField;
class UIText;
}  // namespace eng

namespace nCheat {

class UiPopUpCheat : public lib::tarn::UI::BaseUI::PopupUI<UiPopUpCheat> {
 public:
  static constexpr int kCheatCoins = 10000;
  static constexpr int kBallPictures = 13;  // ball colours a folder of pictures replaces

  eng::UIInputField* inoutLevel = nullptr;
  eng::UIInputField* inputBall = nullptr;
  eng::UIInputField* inputTubeType = nullptr;
  eng::UIInputField* inputTube = nullptr;
  eng::UIInputField* inputBallPath = nullptr;
  eng::UIInputField* inputBgPath = nullptr;
  eng::UIInputField* inputJsonLevel = nullptr;
  eng::UIImage* iomgBg = nullptr;      // the game's background image (its controller's when unset)
  eng::Object* uiIngame = nullptr;     // the screens' canvas, drawn or not
  eng::Object* greenScreen = nullptr;  // a plain green backdrop over the background
  eng::UIText* txtMoveFreeStatus = nullptr;
  eng::UIText* txtMessage = nullptr;   // what the last entry answered
  bool uiOn = true;
  std::vector<eng::PicturePtr> imgs;   // the ball pictures last loaded from a folder
  // The entries' buttons by entry name ("ClickGoLevel", ...).
  std::map<std::string, eng::Object*> buttons;

  void Start() override;

  void ClickGoLevel();
  void ClickLoadLevelJson();
  void ClickWin();
  void ClickNextLevel();
  void OnClickMoveFree();
  void ClickSetTube();
  void ClickBall();
  void ClickTube();
  void ClickBallPath();
  void ClickBgPath();
  void ClickGreenScreen();
  void ClickToggleUI();
  void ClickCheatCoin();
  void ClickShowInter();
  void ClickShowRewarded();
  void ClickClose();

  // The panel's answer to the last entry ("" once it shows again).
  const std::string& Message() const { return message_; }

 protected:
  void Build() override;
  void OnShown() override;

 private:
  void BuildFields(eng::Object& window, float top);
  void BuildButtons(eng::Object& window, float top);
  void Say(std::string message, bool problem);
  // Puts the skin the field names into use (the catalogue `Config`, its holder `usingId`) and
  // loads the level again.
  template <class Config>
  void UseSkin(std::string_view kind, const eng::UIInputField& field,
               lib::tarn::PersistentDataObject::PrefsValue<std::string>& usingId);
  // The level on the board, loaded again (the skins in use show on it).
  static void ReloadLevel();

  std::string message_;
};

// The panel on the pop-up canvas; `screens` is the canvas its UI entry hides and shows again.
UiPopUpCheat& BuildCheatPanel(eng::Object& screens);

}  // namespace nCheat
