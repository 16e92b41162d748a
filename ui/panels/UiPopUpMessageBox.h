#pragma once
// A question to the player: a translated message with OK and a close button. OK runs the action
// given with the message (once) and closes; the close button only closes.
//
//   UiPopUpMessageBox::gInstance->SShow("SpecialLevel.Quit", [] { ... });
#include <functional>
#include <string>

#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PopupUI.h"

namespace nUI::nMessageBox {

class UiPopUpMessageBox : public lib::tarn::UI::BaseUI::PopupUI<UiPopUpMessageBox> {
 public:
  nLocalization::LocalizedLabel* txtMessage = nullptr;
  std::function<void()> onOkAction;
  eng::Object* btnOk = nullptr;
  eng::Object* btnClose = nullptr;

  using PanelUI::SShow;
  // Shows the translation of `text` (a key); OK will run `onOkAction`.
  void SShow(const std::string& text, std::function<void()> onOkAction);
  void ClickOk();
  void ClickX();

 protected:
  void Build() override;
};

// The message box on the pop-up canvas.
UiPopUpMessageBox& BuildMessageBox();

}  // namespace nUI::nMessageBox
