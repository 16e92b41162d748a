#pragma once
// The background behind the board: shows the theme in use and repaints at once when the player
// picks another theme. One instance per scene.
#include "engine/present/Picture.h"
#include "playerdata/Notification.h"
#include "ui/toolkit/Singleton.h"

namespace eng {
class UIImage;
}

namespace nUI {

class ScreenBackdrop;

class GameBgController : public lib::tarn::sSingleton<GameBgController> {
 public:
  // The full-screen image that shows the theme; made on the controller's object when the scene
  // does not give one.
  eng::UIImage* imgBg = nullptr;

  void OnEnable() override;
  void OnDisable() override;

  // Shows the theme named by the stored UsingThemeId (an id that names no theme falls back to
  // the first theme, logged). Logs "UpdateUsingTheme" and the image type's name.
  void UpdateUsingTheme();
  // Shows `picture` (a background brought in from outside the content) stretched over the
  // screen instead of the theme, until the theme changes.
  void ShowPicture(eng::PicturePtr picture);

 protected:
  void Init() override;

 private:
  lib::tarn::PersistentDataObject::Notification::Handle subscription_ = 0;
};

}  // namespace nUI
