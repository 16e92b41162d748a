/*
 * Keeps one pending action between showing the question and the player's answer. SShow stores it,
 * ClickOk takes it out and runs it after closing, and ClickX drops it, so an action runs at most
 * once.
 */
#include "ui/panels/UiPopUpMessageBox.h"

#include "engine/core/World.h"
#include "engine/present/ui/UIRect.h"
#include "ui/panels/PopupLayout.h"

namespace nUI::nMessageBox {

namespace layout = nUI::nPopupLayout;

void UiPopUpMessageBox::Build() {
  constexpr float kHeight = 700, kButtonHeight = 150;
  const layout::PopupCard card =
      layout::BuildPopupCard(*this, kHeight, kButtonHeight, "MessageBox.Title", [this] { ClickX(); });
  txtMessage = card.message;
  btnClose = card.closeButton;
  // Half the button's height above the card's bottom line, so the button's lower edge rests on
  // that line.
  btnOk = &layout::AddCardButton(*card.window, "BtnOk", "MessageBox.Ok", layout::ButtonLook::Positive,
                                 {0, layout::CardBottom(kHeight) + kButtonHeight / 2}, {520, kButtonHeight}, [this] { ClickOk(); });
}

// A call while an earlier question is still open replaces both its text and its action.
void UiPopUpMessageBox::SShow(const std::string& text, std::function<void()> action) {
  if (txtMessage) txtMessage->SetKey(text, {});
  onOkAction = std::move(action);
  PanelUI::SShow();
}

void UiPopUpMessageBox::ClickOk() {
  // Taken before closing: the action may open this box again with a new one.
  auto action = std::move(onOkAction);
  // A moved-from std::function is not certain to be empty, so it is cleared here, before the
  // action can store a new one.
  onOkAction = nullptr;
  HHide();
  if (action) action();
}

void UiPopUpMessageBox::ClickX() {
  onOkAction = nullptr;
  HHide();
}

UiPopUpMessageBox& BuildMessageBox() {
  auto& object = eng::GetWorld().CreateObject("UiPopUpMessageBox", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  return object.AddComponent<UiPopUpMessageBox>();
}

}  // namespace nUI::nMessageBox
