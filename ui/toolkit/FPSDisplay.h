#pragma once
// FPSDisplay: a developer overlay with the smoothed frame time and frame rate, as
// "16.7 ms (60 fps)", in yellow at the top left of the screen. It asks for 60 frames per second.
// The label lies on a canvas of its own, one unit per screen pixel: as wide as the screen,
// screen height × 2 ÷ 100 high, with a font size of screen height × 2 ÷ 50.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIText.h"

namespace lib::tarn {

class FPSDisplay : public eng::Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kSortOrder = 30000;  // above every game canvas

  // "{ms:0.0} ms ({fps:0.} fps)" for a frame time in seconds.
  static std::string Format(float frameSeconds);

  float SmoothedFrameTime() const { return smoothed_; }
  eng::UIText* Label() const { return label_.Get(); }

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FitToScreen();

  float smoothed_ = 0;
  eng::Ref<eng::Object> overlay_;
  eng::Ref<eng::Canvas> canvas_;
  eng::Ref<eng::UIText> label_;
};

}  // namespace lib::tarn
