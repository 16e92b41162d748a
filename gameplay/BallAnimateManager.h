#pragma once
// The registry of balls in flight: the add-tube booster and the next-level step wait until it
// is empty.
#include <algorithm>
#include <vector>

namespace nGameplay {

class Ball;

class BallAnimateManager {
 public:
  static inline std::vector<Ball*> AnimateList;

  static bool Animating() { return !AnimateList.empty(); }
  static void StartAnimate(Ball* ball) {
    if (std::find(AnimateList.begin(), AnimateList.end(), ball) == AnimateList.end()) AnimateList.push_back(ball);
  }
  static void StopAnimate(Ball* ball) { std::erase(AnimateList, ball); }
  static void ClearAnimateList() { AnimateList = {}; }
};

}  // namespace nGameplay
