/*
 * Number helpers for games: tolerant comparison, rounding, clamping, interpolation, smoothing,
 * angles and wrapping. The float-to-int conversions all end in SaturateToInt, while the angle
 * functions and the float Wrap rest on PositiveModulo, working in double and narrowing to float at
 * the end. The vector overloads apply the scalar version to each component. Between calls the code
 * remembers just the value cached in Epsilon; the motion state of SmoothDamp lives in the caller's
 * velocity variable.
 */
#include "framework/utilities/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Vantor::Math {

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Saturating float-to-int: out-of-range values stop at the int limits, NaN is 0.
int SaturateToInt(double value) {
  // NaN fails both comparisons below and would reach the cast, where converting a value that int
  // cannot hold is undefined.
  if (std::isnan(value)) return 0;
  if (value >= double(INT_MAX)) return INT_MAX;
  if (value <= double(INT_MIN)) return INT_MIN;
  return int(value);
}

double FullTurn(bool useRadians) { return useRadians ? kTwoPi : 360.0; }

// `value` mod `period` in [0, period), computed in double so large angles keep their precision.
double PositiveModulo(double value, double period) {
  // fmod keeps the sign of the dividend, so -90 with a period of 360 stays -90 and needs one
  // period added to become 270.
  double result = std::fmod(value, period);
  if (result < 0) result += period;
  // fmod of a tiny negative value plus the period can round up to the period itself.
  return result >= period ? 0.0 : result;
}

}  // namespace

// The test runs once, on the first call, and its answer is kept from then on, even if the denormal
// mode changes later.
float Epsilon() {
  // Read through a volatile so the compiler cannot fold the test: with denormals flushed (or
  // read as zero) the smallest denormal compares equal to zero at run time.
  static const float epsilon = [] {
    volatile float denormal = std::numeric_limits<float>::denorm_min();
    return denormal != 0.0f ? std::numeric_limits<float>::denorm_min() : std::numeric_limits<float>::min();
  }();
  return epsilon;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude: about 0.0001 for values near 100. Close to zero
  // the Epsilon term takes over, so two zeros pass the strict comparison, but 0 and 1e-7 do not.
  // NaN on either side gives false, and so do two equal infinities, whose difference is NaN.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * Epsilon());
}
bool Approximately(eng::Vec2 a, eng::Vec2 b) { return Approximately(a.x, b.x) && Approximately(a.y, b.y); }
bool Approximately(eng::Vec3 a, eng::Vec3 b) {
  return Approximately(a.x, b.x) && Approximately(a.y, b.y) && Approximately(a.z, b.z);
}

double Round(double value) {
  if (!std::isfinite(value)) return value;
  const double below = std::floor(value);
  const double fraction = value - below;  // exact: both lie within one unit of each other
  if (fraction > 0.5) return below + 1.0;
  if (fraction < 0.5) return below;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd)
  // gives -2.
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

float Round(float value) { return float(Round(double(value))); }

// Scales up, rounds half to even and scales back: 0.125 with 2 digits becomes 12.5, then 12, then
// 0.12. A digit count outside 0..15 is pulled to the nearer end.
double Round(double value, int digits) {
  digits = std::clamp(digits, 0, 15);
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, digits);
  const double scaled = value * scale;
  // Beyond 2^52 every double is a whole number: nothing is left to round at that scale.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;
  return Round(scaled) / scale;
}

float Round(float value, int digits) { return float(Round(double(value), digits)); }

eng::Vec2 Round(eng::Vec2 value) { return {Round(value.x), Round(value.y)}; }
eng::Vec3 Round(eng::Vec3 value) { return {Round(value.x), Round(value.y), Round(value.z)}; }
int RoundToInt(float value) { return SaturateToInt(Round(double(value))); }
float Floor(float value) { return std::floor(value); }
float Ceil(float value) { return std::ceil(value); }
int FloorToInt(float value) { return SaturateToInt(std::floor(double(value))); }
int CeilToInt(float value) { return SaturateToInt(std::ceil(double(value))); }
eng::Vec2 Floor(eng::Vec2 value) { return {Floor(value.x), Floor(value.y)}; }
eng::Vec3 Floor(eng::Vec3 value) { return {Floor(value.x), Floor(value.y), Floor(value.z)}; }
eng::Vec2 Ceil(eng::Vec2 value) { return {Ceil(value.x), Ceil(value.y)}; }
eng::Vec3 Ceil(eng::Vec3 value) { return {Ceil(value.x), Ceil(value.y), Ceil(value.z)}; }

// A NaN value fails both tests and comes back as NaN.
float Clamp(float value, float min, float max) {
  if (value > max) value = max;
  if (value < min) value = min;  // after max: a reversed range answers min
  return value;
}
int Clamp(int value, int min, int max) {
  if (value > max) value = max;
  if (value < min) value = min;  // after max: a reversed range answers min
  return value;
}
float ClampNeg1To1(float value) { return Clamp(value, -1.0f, 1.0f); }

// Flooring the quotient makes negative input wrap upward: t = -1 with length 3 gives 2. A negative
// length gives results between length and 0, hence the ordered bounds. The clamp catches rounding
// errors that land just outside them.
float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  const float lower = std::min(0.0f, length), upper = std::max(0.0f, length);
  return std::clamp(t - std::floor(t / length) * length, lower, upper);
}

// Folds a repeat of twice the length around its middle: with length 3, t = 4 gives 3 - |4 - 3| =
// 2.
float PingPong(float t, float length) { return length - std::fabs(Repeat(t, 2.0f * length) - length); }

// The three easing curves map 0 to 0 and 1 to 1 with a flat slope at both ends. They do not clamp
// x: Smooth01(2) is -4.
float Smooth01(float x) { return x * x * (3.0f - 2.0f * x); }
float Smoother01(float x) { return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f); }
float SmoothCos01(float x) { return 0.5f - 0.5f * std::cos(kPi * x); }

// Bends the curve inside -absmax..absmax and keeps the sign: -1 with absmax 2 and gamma 2 gives
// -0.5. Larger magnitudes pass unchanged, and the zero test prevents 0 / 0.
float Gamma(float value, float absmax, float gamma) {
  const float magnitude = std::fabs(value);
  if (magnitude > absmax || absmax == 0.0f) return value;
  const float sign = value < 0 ? -1.0f : 1.0f;
  return sign * std::pow(magnitude / absmax, gamma) * absmax;
}

float LerpClamped(float a, float b, float t) { return Lerp(a, b, Clamp01(t)); }
// Equal ends divide by zero and give an infinity or NaN; InverseLerpSafe answers 0 for that case.
float InverseLerp(float a, float b, float value) { return (value - a) / (b - a); }
float InverseLerpClamped(float a, float b, float value) { return Clamp01(InverseLerp(a, b, value)); }
float InverseLerpSafe(float a, float b, float value) { return a == b ? 0.0f : InverseLerp(a, b, value); }

float Remap(float value, float inMin, float inMax, float outMin, float outMax) {
  return Lerp(outMin, outMax, InverseLerp(inMin, inMax, value));
}
// The fraction is clamped rather than the result, so a reversed output range works as well.
float RemapClamped(float value, float inMin, float inMax, float outMin, float outMax) {
  return Lerp(outMin, outMax, InverseLerpClamped(inMin, inMax, value));
}

// Interpolates by ratio instead of by difference: halfway from 1 to 100 is 10. Both ends should be
// positive, since pow of a negative base with a fractional exponent is NaN.
float Eerp(float a, float b, float t) { return std::pow(a, 1.0f - t) * std::pow(b, t); }
float InverseEerp(float a, float b, float value) { return std::log(a / value) / std::log(a / b); }

// Moves like a critically damped spring. Pass the same velocity variable on every step, because it
// carries the motion from one call to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float finalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Speed is limited by shortening the distance the spring sees: with smoothTime 0.5 and maxSpeed
  // 10, a target 20 away pulls as if it were 5 away.
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float limitedTarget = current - change;
  const float pull = (velocity + omega * change) * deltaTime;
  // pull must be computed before this line, since it needs the velocity from the start of the
  // step.
  velocity = (velocity - omega * pull) * k;
  const float result = limitedTarget + (change + pull) * k;
  // Reaching or passing the target (seen from where this step started) ends the motion there;
  // a step that starts on the target stays on it.
  const float before = finalTarget - current, after = finalTarget - result;
  const bool reached = before > 0.0f ? after <= 0.0f : before < 0.0f ? after >= 0.0f : true;
  if (reached) {
    velocity = 0.0f;
    return finalTarget;
  }
  return result;
}

// Replaces the target by its equivalent nearest to current, so in degrees 350 to 10 heads for 370.
// The result is not wrapped back into one turn.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

// Gives the equivalent angle from minus half a turn up to, but not including, plus half a turn:
// 270 degrees becomes -90, and 180 becomes -180.
float NormalizeAngle(float angle, bool useRadians) {
  const double turn = FullTurn(useRadians);
  const double shifted = PositiveModulo(double(angle) + turn / 2, turn) - turn / 2;
  // The double result can round to +half a turn in float; that end of the range belongs below.
  const float result = float(shifted);
  return result >= float(turn / 2) ? float(-turn / 2) : result;
}

float ClampIn360(float angle, bool useRadians) {
  const double turn = FullTurn(useRadians);
  const float result = float(PositiveModulo(double(angle), turn));
  // A tiny negative angle such as -0.000001 degrees lands just under 360 in double and rounds to
  // 360 in float, which is outside the range.
  return result >= float(turn) ? 0.0f : result;
}

float DeltaAngle(float a, float b, bool useRadians) { return NormalizeAngle(b - a, useRadians); }

// Takes the shorter way round and leaves the sum unwrapped: halfway from 350 to 10 degrees is 360.
float LerpAngle(float a, float b, float t, bool useRadians) { return a + DeltaAngle(a, b, useRadians) * Clamp01(t); }

// max is exclusive: wrapping -1 into 0..5 gives 4. Reversed bounds are swapped, and the arithmetic
// is done in long long because max - min can exceed int.
int Wrap(int value, int max, int min) {
  if (max < min) std::swap(max, min);
  const long long range = (long long)max - min;
  if (range == 0) return min;
  long long offset = ((long long)value - min) % range;
  if (offset < 0) offset += range;
  return int(min + offset);
}

float Wrap(float value, float max, float min) {
  if (max < min) std::swap(max, min);
  const double range = double(max) - double(min);
  // An empty range would make fmod return NaN.
  if (range == 0.0) return min;
  return float(min + PositiveModulo(double(value) - min, range));
}

eng::Vec2 Wrap(eng::Vec2 value, eng::Vec2 max, eng::Vec2 min) {
  return {Wrap(value.x, max.x, min.x), Wrap(value.y, max.y, min.y)};
}
eng::Vec3 Wrap(eng::Vec3 value, eng::Vec3 max, eng::Vec3 min) {
  return {Wrap(value.x, max.x, min.x), Wrap(value.y, max.y, min.y), Wrap(value.z, max.z, min.z)};
}

int WrapIndex(EWrapMode mode, int value, int max) {
  // Tested before the count, so this mode returns the value untouched even when max is 0 or less.
  if (mode == EWrapMode::None) return value;
  if (max <= 0) return 0;
  switch (mode) {
    case EWrapMode::Clamp: return Clamp(value, 0, max - 1);
    case EWrapMode::Loop: return Wrap(value, max, 0);
    case EWrapMode::PingPong: {
      // A single entry would make the period 0, and the modulo below would divide by zero.
      if (max == 1) return 0;
      const long long period = 2LL * (max - 1);  // beyond int for the largest counts
      long long phase = value % period;
      if (phase < 0) phase += period;
      // The way back mirrors the way out without repeating the ends: four entries run 0 1 2 3 2 1
      // 0, so 4 gives 6 - 4 = 2, and -1 becomes phase 5 and gives 1.
      return int(phase < max ? phase : period - phase);
    }
    case EWrapMode::None: break;
  }
  return value;
}

}  // namespace Vantor::Math
