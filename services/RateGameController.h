#pragma once
// The store-rating prompt. Until the prompt's rules exist it never asks.
namespace nController {

class RateGameController {
 public:
  static bool CheckShowRateGame() { return false; }
  static void ShowRateGame() {}
};

}  // namespace nController
