#include "ui/ScreenBackdrop.h"

#include "engine/present/RenderContext.h"

namespace nUI {

void ScreenBackdrop::Draw(eng::RenderContext& context, const eng::Camera& /*camera*/) {
  if (!image || !image->Enabled() || context.Width() <= 0 || context.Height() <= 0 || referenceWidth <= 0) return;
  const float width = float(context.Width()), height = float(context.Height());
  const float scale = width / referenceWidth;  // screen pixels per canvas unit
  // Canvas units have y up from the bottom edge; the screen has y down from the top.
  const eng::Rect area{0, 0, referenceWidth, height / scale};
  const eng::UIMatrix toScreen{scale, 0, 0, -scale, 0, height};
  image->DrawUI({context, area, toScreen, 1, scale});
}

}  // namespace nUI
