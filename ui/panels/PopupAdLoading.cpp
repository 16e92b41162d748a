#include "ui/panels/PopupAdLoading.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace nUI {

void PopupAdLoading::Show() {
  shown_ = true;
  shownAt_ = eng::Time::UnscaledTime();
  eng::Log::Info("Show ad loading");
}

void PopupAdLoading::Hide() {
  if (!shown_) return;
  shown_ = false;
  eng::Log::Info("Hide ad loading");
}

bool PopupAdLoading::IsShown() {
  if (shown_ && eng::Time::UnscaledTime() - shownAt_ >= kMaxSeconds) Hide();
  return shown_;
}

}  // namespace nUI
