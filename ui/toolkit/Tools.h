#pragma once
// Small shared helpers of the interface: the per-button click throttle and a delayed call.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace lib::tarn {

class Tools {
 public:
  // Seconds every throttled button (UIButton, UIButtonTab) waits between two accepted clicks.
  static constexpr float kButtonClickDelay = 0.2f;

  // Accepts the first click of a button and refuses its further clicks for `delay` seconds of
  // real time, logging "Click chậm thôi: " + the button's object name for each refused one.
  // Each button is throttled on its own.
  static bool CanClick(const eng::Component& button, float delay);
  // Whether the button is inside its throttle window right now.
  static bool IsThrottled(const eng::Component& button);

  // Calls `callback` on the main thread once `seconds` (taken as whole milliseconds) of real
  // time have passed; the frame loop delivers it at the start of a frame. Call from the main
  // thread. Returns an id for CancelDelayCallBack.
  static uint64_t DelayCallBack(float seconds, std::function<void()> callback);
  static void CancelDelayCallBack(uint64_t id);
  static size_t PendingDelayCallBacks();

  // Whole milliseconds of a delay in seconds (negative delays are 0).
  static int64_t ToWholeMilliseconds(float seconds);
};

}  // namespace lib::tarn
