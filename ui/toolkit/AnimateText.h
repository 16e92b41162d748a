#pragma once
// AnimateText: "typing dots" on a text — prefix, then prefix + the first 1, 2, ... characters of
// textToAnimate every 0.2 s of real time, back to none after length - 1 (the whole text is never
// shown). With "..." the text cycles "", ".", "..". Runs while the component is active.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/present/ui/UIText.h"

namespace lib::tarn::UI::Text {

class AnimateText : public eng::Component {
 public:
  static constexpr float kStepSeconds = 0.2f;

  std::string prefix;
  std::string textToAnimate;
  eng::Ref<eng::UIText> text;  // the object's own text when unset

  // The text shown with the first `count` characters of textToAnimate.
  std::string TextWith(size_t count) const;

  void OnEnable() override;

 private:
  eng::Routine Animate();
  void Show(size_t count);
};

}  // namespace lib::tarn::UI::Text
