#include "ui/panels/PopupAdLoading.h"

#include "engine/core/Log.h"

namespace nUI {

void PopupAdLoading::Show() {
  shown_ = true;
  eng::Log::Info("Show ad loading");
}

void PopupAdLoading::Hide() {
  shown_ = false;
  eng::Log::Info("Hide ad loading");
}

}  // namespace nUI
