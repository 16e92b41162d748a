#include "ui/popup/PopupViews.h"

#include "engine/core/Engine.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIRect.h"

namespace nUI {
namespace {

// A root object, kept across scenes, with a canvas of the game's 1080 x 1920 reference.
eng::Object& CreateOverlay(const char* name, int sortOrder) {
  auto& world = eng::GetWorld();
  auto& object = world.CreateObject(name);
  world.KeepAcrossScenes(object);
  auto& canvas = object.AddComponent<eng::Canvas>();
  canvas.SetReferenceResolution({1080, 1920});
  canvas.SetExpand(true);  // the whole card fits in a landscape or a narrow window too
  canvas.SetSortOrder(sortOrder);
  return object;
}

}  // namespace

PopupViews InstallPopupViews() {
  PopupViews views{PopupDialogView::gInstance, ToastView::gInstance};
  if (!views.toast) views.toast = &CreateOverlay("PopupToast", ToastView::kSortOrder).AddComponent<ToastView>();
  if (!views.dialog) views.dialog = &CreateOverlay("PopupDialog", PopupDialogView::kSortOrder).AddComponent<PopupDialogView>();
  views.dialog->toast = views.toast;
  Vantor::NativePopup::SetBridge(views.dialog);
  return views;
}

}  // namespace nUI
