#pragma once
// The coin wheel: a needle swinging over four multiplier zones (x2 at the left end, x3, x4,
// x5 at the right end). The needle turns from 0 down to -180 degrees and back, fast where the
// normalised angle is small and slow near the turn at 0. Its speed is given in degrees per
// frame at the game's 60 frames a second: the wheel takes those steps on a clock of its own,
// sixty a second of game time whatever the frame rate, so it swings alike at 30, 60 or 144
// frames a second and pays the same for a stop at the same moment.
//
// While it moves it shows exactly the highlight of the needle's zone, "+" and the coins that
// zone pays, and "CLAIM X" with the zone's multiplier.
#include <array>

#include "engine/core/Engine.h"

namespace eng {
class UIText;
}
namespace nLocalization {
class LocalizedLabel;
}

namespace nUI::nEndGame::nGachaCoin {

class GachaCoin : public eng::Component {
 public:
  static constexpr float kStepsPerSecond = 60;  // the frame rate the speeds are given for

  eng::Transform* kim = nullptr;  // the needle, turned about its z axis
  float maxSpeed = 100;           // degrees per step
  float minSpeed = 10;
  float barSize = 380;            // the speed scale
  eng::Object* groupX2 = nullptr;  // the zones' highlights
  eng::Object* groupX3 = nullptr;
  eng::Object* groupX4 = nullptr;
  eng::Object* groupX5 = nullptr;
  eng::UIText* txtCoinEarnAds = nullptr;              // "+" and what the zone pays
  nLocalization::LocalizedLabel* txtCoinX = nullptr;  // "CLAIM X" and the multiplier
  float currentAngle = 0;      // degrees, 0 ... -180 (one step past either end before it turns)
  float currentDirection = -1;
  bool moving = false;
  int baseCoinEarn = 40;       // coins per multiplier step

  // Restarts the needle at 0, turning towards -180.
  void StartMove();
  void StopMove() { moving = false; }
  void ContinueMove();
  void SetBaseCoin(int coin) { baseCoinEarn = coin; }
  // The multiplier of the needle's zone now.
  int GetValue() const { return MultiplierAt(currentAngle); }

  // The zone's multiplier at a needle angle: above -44: 2; to -90: 3; to -135: 4; beyond: 5.
  static int MultiplierAt(float angle);
  // Degrees of one step from `angle`: maxSpeed × (barSize − e) ÷ barSize within [minSpeed,
  // maxSpeed], e being the angle turned into 0 ... 360.
  float SpeedAt(float angle) const;
  // One step of the needle (the turn at either end included).
  void Step();
  // Steps taken since the last StartMove.
  long StepsTaken() const { return stepsTaken_; }

  void Update() override;

 private:
  // Shows the needle, its zone's highlight and the zone's texts.
  void Refresh();

  double movingSeconds_ = 0;  // game time the needle has moved since StartMove
  long stepsTaken_ = 0;
  int shownMultiplier_ = 0;
  int shownCoins_ = -1;
};

}  // namespace nUI::nEndGame::nGachaCoin
