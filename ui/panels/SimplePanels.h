#pragma once
// The menu and end-of-level screens in their first, plain form: a title and one button each, so
// the game can always be played on: the menu's Play continues or starts the current level, the
// end-of-level Next starts the next one.
#include <functional>
#include <string>

#include "engine/present/ui/UIText.h"
#include "ui/toolkit/Singleton.h"

namespace nUI {

// A panel that shows or hides its first child.
class SimplePanel : public eng::Component {
 public:
  eng::Object* panelGroup = nullptr;
  bool IsShow = false;

  void SShow();
  void HHide();

 protected:
  // Builds a full-screen group with a title and a button under this object.
  void Build(const std::string& title, const std::string& buttonText, std::function<void()> onClick);
  virtual void OnShown() {}
  eng::UIText* txtTitle = nullptr;
  eng::UIText* txtLevel = nullptr;
};

class UiMenu : public SimplePanel {
 public:
  static inline UiMenu* gInstance = nullptr;
  void Awake() override;
  void OnDestroy() override;
  void ClickPlay();

 protected:
  void OnShown() override;
};

class UiEndgame : public SimplePanel {
 public:
  static inline UiEndgame* gInstance = nullptr;
  void Awake() override;
  void OnDestroy() override;
  void ClickNextLevel();
};

}  // namespace nUI
