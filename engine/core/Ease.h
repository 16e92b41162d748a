#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress. Every curve
// starts at 0 and ends at 1; Back and Elastic overshoot in between.
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The ease a tween gets when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the Back curves overshoot.
constexpr float kBackOvershoot = 1.70158f;

// Eased progress for t; t is clamped to [0, 1], and the ends are exactly 0 and 1.
float Evaluate(Ease ease, float t);

// Content names are the enumerator names ("OutBack", "Linear", ...).
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);
// As EaseFromName, but an unknown name logs a warning and gives `fallback`.
Ease ParseEase(std::string_view name, Ease fallback = kDefaultEase);

}  // namespace eng
