/*
 * Turns linear progress into eased progress and maps curves to and from their content names.
 * Evaluate settles the two ends itself and passes only values strictly between 0 and 1 to the
 * formulas, which rely on that range. Many curves share a few helpers: the power families differ
 * only in exponent, and the bounce family is one function reflected or halved. Name lookups in
 * both directions scan a single table, and ParseEase adds a warning and a fallback for content
 * that names no known curve.
 */
#include "engine/core/Ease.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace eng {
namespace {

// A new enumerator needs a row here and a larger array size, as well as a case in Curve; without a
// row EaseName reports it as "Linear".
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
}};

// Small whole powers by multiplication: these curves run for every tween every frame.
float IntPow(float x, int n) {
  float result = 1;
  for (int i = 0; i < n; ++i) result *= x;
  return result;
}

// "In" power curve t^n, and its mirrored "Out" and split "InOut" forms.
float InPower(float t, int n) { return IntPow(t, n); }
// The In curve turned about the centre: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
float OutPower(float t, int n) { return 1 - IntPow(1 - t, n); }
float InOutPower(float t, int n) {
  // The factor 2^(n-1) makes the halves meet at 0.5: for n = 2, 2 * 0.25 on the left and 1 - 1/2
  // on the right.
  return t < 0.5f ? IntPow(2, n - 1) * IntPow(t, n) : 1 - IntPow(-2 * t + 2, n) / 2;
}

// Four parabolas, each shifted so that its low point sits at t = 0 and lifted by its constant. As
// n1 equals d1 squared, they meet at 1: at t = 2/d1 the second arc is 0.25 + 0.75, and the third
// starts from 0.0625 + 0.9375.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
  constexpr float c1 = kBackOvershoot;
  constexpr float c2 = c1 * 1.525f;
  // One more than c1, so that InBack ends at c3 - c1 = 1.
  constexpr float c3 = c1 + 1;
  constexpr float c4 = 2 * kPi / 3;
  constexpr float c5 = 2 * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    // The square root stays real only because t is below 1.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - IntPow(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * IntPow(t - 1, 3) + c1 * IntPow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5f ? (IntPow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (IntPow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    // The other bounce forms reuse OutBounce, reversed in time and value; InOutBounce squeezes
    // both into half the range. At t = 0.25 it takes OutBounce(0.5) = 0.765625 and gives about
    // 0.117.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no enumerator, which then behaves as linear.
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Pinning the ends keeps a finished tween exactly on its end value, whatever the curve's
  // rounding (the exponential curves never quite reach 0 or 1 by formula).
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
  for (const auto& [value, name] : kNames)
    if (value == ease) return name;
  return "Linear";
}

// The match is exact, including case: "outback" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}

Ease ParseEase(std::string_view name, Ease fallback) {
  if (auto ease = EaseFromName(name)) return *ease;
  // The views are copied into strings because the + used here joins std::string operands.
  Log::Warning("Unknown ease \"" + std::string(name) + "\", using " + std::string(EaseName(fallback)));
  return fallback;
}

}  // namespace eng
