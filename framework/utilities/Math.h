#pragma once
// Scalar math of the framework. Angles are in radians unless a `useRadians` flag says otherwise.
//
// Rounding is half to even everywhere (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever rounding mode
// the processor is in, so the same value always rounds the same way on every build.
// Conversions to int saturate at the int range and answer 0 for NaN instead of overflowing.
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace Vantor::Math {

inline constexpr float kPi = eng::kPi;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The smallest positive float this processor keeps: the smallest denormal, or the smallest
// normal value when denormals are flushed to zero.
float Epsilon();
// |b - a| < max(1e-6 * max(|a|, |b|), 8 * Epsilon()).
bool Approximately(float a, float b);
bool Approximately(eng::Vec2 a, eng::Vec2 b);
bool Approximately(eng::Vec3 a, eng::Vec3 b);

// Half to even. Non-finite values come back unchanged.
double Round(double value);
float Round(float value);
// Half to even at `digits` decimal places (0 to 15), on the value scaled by 10^digits: 0.125
// -> 0.12 and 0.375 -> 0.38 at two digits. A value whose scaled form has no fraction left (too
// large for one) comes back unchanged. Digits outside 0..15 are limited to that range.
double Round(double value, int digits);
float Round(float value, int digits);
eng::Vec2 Round(eng::Vec2 value);
eng::Vec3 Round(eng::Vec3 value);
int RoundToInt(float value);
float Floor(float value);
float Ceil(float value);
int FloorToInt(float value);
int CeilToInt(float value);
eng::Vec2 Floor(eng::Vec2 value);
eng::Vec3 Floor(eng::Vec3 value);
eng::Vec2 Ceil(eng::Vec2 value);
eng::Vec3 Ceil(eng::Vec3 value);

// value limited to min..max (min wins when min > max; NaN comes back as it is).
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
using eng::Clamp01;
float ClampNeg1To1(float value);

// t - floor(t / length) * length, limited to 0..length; 0 for a zero length.
float Repeat(float t, float length);
// length - |Repeat(t, 2 * length) - length|: back and forth between 0 and length.
float PingPong(float t, float length);

float Smooth01(float x);      // x²(3 − 2x)
float Smoother01(float x);    // x³(x(6x − 15) + 10)
float SmoothCos01(float x);   // 0.5 − 0.5·cos(πx)
// For |value| <= absmax: sign(value) * (|value| / absmax)^gamma * absmax; otherwise unchanged.
float Gamma(float value, float absmax, float gamma);

using eng::Lerp;
float LerpClamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float InverseLerpClamped(float a, float b, float value);
// InverseLerp, but 0 when a == b instead of a division by zero.
float InverseLerpSafe(float a, float b, float value);
// `value` carried from the range inMin..inMax to outMin..outMax.
float Remap(float value, float inMin, float inMax, float outMin, float outMax);
float RemapClamped(float value, float inMin, float inMax, float outMin, float outMax);
// a^(1 - t) * b^t, and its inverse ln(a / v) / ln(a / b).
float Eerp(float a, float b, float t);
float InverseEerp(float a, float b, float value);

// Moves `current` towards `target` like a critically damped spring that takes about
// `smoothTime` seconds (at least 0.0001) to get there, at most `maxSpeed` units a second.
// `velocity` is the caller's state between calls. The result never passes the target: a step
// that would reach or pass it (or starts on it) lands on it exactly, with the velocity set to 0,
// so the motion ends instead of creeping on by rounding errors.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed = kInfinity) {
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, eng::Time::DeltaTime());
}
// The same towards the nearest equivalent of `target` (radians).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed = kInfinity) {
  return SmoothDampAngle(current, target, velocity, smoothTime, maxSpeed, eng::Time::DeltaTime());
}

// Into [−π, π) (or [−180, 180)).
float NormalizeAngle(float angle, bool useRadians = true);
inline float ClampIn180(float angle, bool useRadians = true) { return NormalizeAngle(angle, useRadians); }
// Into [0, 2π) (or [0, 360)).
float ClampIn360(float angle, bool useRadians = true);
// The shortest signed turn from a to b, in [−π, π) (or degrees).
float DeltaAngle(float a, float b, bool useRadians = true);
// From a towards b along the shortest turn; t limited to 0..1.
float LerpAngle(float a, float b, float t, bool useRadians = true);

// min + ((value − min) mod (max − min)), never below min; min when max == min. A range given
// the wrong way round (max < min) is read as [max, min).
int Wrap(int value, int max, int min = 0);
float Wrap(float value, float max, float min = 0);
eng::Vec2 Wrap(eng::Vec2 value, eng::Vec2 max, eng::Vec2 min = {});
eng::Vec3 Wrap(eng::Vec3 value, eng::Vec3 max, eng::Vec3 min = {});

enum class EWrapMode {
  Clamp,     // limited to 0..max − 1
  Loop,      // value mod max, never negative
  PingPong,  // 0, 1, .., max − 1, max − 2, .., 0, 1, ..
  None,      // unchanged
};
// An index into `max` elements by wrap mode; 0 when there are no elements (except for None).
int WrapIndex(EWrapMode mode, int value, int max);

}  // namespace Vantor::Math
