/*
 * Shows a running average of the frame time on a label that Awake builds under this component's
 * object. Each Update refreshes the average, fits the label to the current screen size and
 * rewrites its text. The objects made in Awake are reached through refs that are checked before
 * use, so a destroyed label or overlay is skipped.
 */
#include "ui/toolkit/FPSDisplay.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIWorldBridge.h"

namespace lib::tarn {

std::string FPSDisplay::Format(float frameSeconds) {
  const double ms = double(frameSeconds) * 1000.0;
  // A frame time of zero gives 0 fps and avoids the division; 0.02 s gives "20.0 ms (50 fps)".
  const double fps = frameSeconds > 0 ? 1.0 / double(frameSeconds) : 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", ms, fps);
  return text;
}

void FPSDisplay::Awake() {
  eng::Time::SetTargetFrameRate(kTargetFrameRate);
  eng::Object& overlay = eng::GetWorld().CreateObject("FPSDisplay Overlay", &GetObject());
  overlay_ = &overlay;
  eng::Canvas& canvas = overlay.AddComponent<eng::Canvas>();
  canvas.SetSortOrder(kSortOrder);
  canvas.SetMatchWidthOrHeight(0);
  canvas_ = &canvas;
  eng::Object& labelObject = eng::GetWorld().CreateObject("Label", &overlay);
  eng::RequireRect(labelObject);
  eng::UIText& label = labelObject.AddComponent<eng::UIText>();
  label.SetColor({1, 1, 0, 1});
  label.SetAlignment(eng::TextAlignH::Left, eng::TextAlignV::Top);
  label.SetWrap(false);
  label_ = &label;
  FitToScreen();
}

void FPSDisplay::FitToScreen() {
  eng::Canvas* canvas = canvas_.Get();
  eng::UIText* label = label_.Get();
  if (!canvas || !label) return;
  const eng::Vec2 screen = eng::UIWorldBridge::ScreenSize();
  const int width = int(screen.x), height = int(screen.y);
  if (width <= 0 || height <= 0) return;
  canvas->SetReferenceResolution({float(width), float(height)});  // one unit per pixel
  // Whole-number division drops the remainder: a height of 1080 gives a label 21 high and, below,
  // a font size of 43.
  eng::RequireRect(label->GetObject()).Place({0, 1}, {0, 1}, {0, 0}, {float(width), float(height * 2 / 100)});
  label->SetFontSize(float(height * 2 / 50));
}

void FPSDisplay::Update() {
  // Closes a tenth of the gap each frame. The average starts at 0, so steady 20 ms frames read
  // 2.0, then 3.8 ms, and climb from there. Unscaled time keeps slow motion or a pause from
  // distorting it.
  smoothed_ += (eng::Time::UnscaledDeltaTime() - smoothed_) * 0.1f;
  FitToScreen();
  if (eng::UIText* label = label_.Get()) label->SetText(Format(smoothed_));
}

// The overlay shows while the component is on.
void FPSDisplay::OnEnable() {
  if (eng::Object* overlay = overlay_.Get()) overlay->SetActive(true);
}

void FPSDisplay::OnDisable() {
  if (eng::Object* overlay = overlay_.Get()) overlay->SetActive(false);
}

}  // namespace lib::tarn
