#pragma once
// The developer's keyboard shortcuts, each frame, the first match only: W wins the level on the
// board, U hides every screen, I brings the screen before back. Keys typed into a text field
// are no shortcuts. ReplayLevel, NextLevel and Timeout do nothing: no key reaches them.
#include "engine/core/Object.h"

namespace nCheat {

class CheatSystem : public eng::Component {
 public:
  static constexpr int kWinKey = 'w';
  static constexpr int kHideScreensKey = 'u';
  static constexpr int kBackKey = 'i';

  void Update() override;

  void ReplayLevel() {}
  void NextLevel() {}
  void Timeout() {}
};

}  // namespace nCheat
