#pragma once
// Start-up of the game's dialog and toast: builds both views on canvases of their own above
// every screen (kept across scene loads) and makes the dialog the bridge NativePopup shows its
// dialogs and toasts through. Call once the engine runs, before anything may show a dialog; a
// second call answers the views already built.
#include "ui/popup/PopupDialogView.h"
#include "ui/popup/ToastView.h"

namespace nUI {

struct PopupViews {
  PopupDialogView* dialog = nullptr;
  ToastView* toast = nullptr;
};

PopupViews InstallPopupViews();

}  // namespace nUI
