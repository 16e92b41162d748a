#pragma once
// Frame time. The frame loop advances it once per frame; everything else only reads it.
// Scaled time stops when the time scale is 0; unscaled (real) time never stops.

namespace eng {

namespace detail {
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  float timeScale = 1;
  long frameCount = 0;
  float fixedDeltaTime = 0.02f;
  int targetFrameRate = 60;
};
}  // namespace detail

class Time {
 public:
  static float DeltaTime() { return s.deltaTime; }                 // scaled seconds of this frame
  static float UnscaledDeltaTime() { return s.unscaledDeltaTime; } // real seconds of this frame
  static double TimeSinceStart() { return s.time; }                // scaled seconds since start
  static double UnscaledTime() { return s.unscaledTime; }          // real seconds since start
  static float TimeScale() { return s.timeScale; }
  static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
  static long FrameCount() { return s.frameCount; }
  static float FixedDeltaTime() { return s.fixedDeltaTime; }
  static void SetFixedDeltaTime(float dt) { s.fixedDeltaTime = dt > 0 ? dt : s.fixedDeltaTime; }
  // Frames per second the window loop aims for; 0 or less means as fast as vsync allows.
  static int TargetFrameRate() { return s.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s.targetFrameRate = fps; }
  // Longest scaled step one frame may take, so a stall does not teleport everything.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Called by the frame loop only.
  static void Advance(float unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    s.unscaledDeltaTime = unscaledSeconds;
    s.unscaledTime += unscaledSeconds;
    const float capped = unscaledSeconds > kMaximumDeltaTime ? kMaximumDeltaTime : unscaledSeconds;
    s.deltaTime = capped * s.timeScale;
    s.time += s.deltaTime;
    ++s.frameCount;
  }
  static void Reset() { s = State{}; }

 private:
  using State = detail::TimeState;
  static inline State s{};
};

}  // namespace eng
