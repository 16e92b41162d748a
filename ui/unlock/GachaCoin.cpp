#include "ui/unlock/GachaCoin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"

namespace nUI::nEndGame::nGachaCoin {

namespace {
// Part of a step the clock may fall short by and still take it: float frame times of 1/144 s
// summed 144 times make a hair less than one second.
constexpr double kStepTolerance = 1e-3;
}  // namespace

int GachaCoin::MultiplierAt(float angle) {
  if (angle > -44) return 2;
  if (angle > -90) return 3;
  if (angle > -135) return 4;
  return 5;
}

float GachaCoin::SpeedAt(float angle) const {
  float e = std::fmod(angle, 360.0f);
  if (e < 0) e += 360;
  const float speed = maxSpeed * (barSize - e) / barSize;
  return std::clamp(speed, minSpeed, maxSpeed);
}

void GachaCoin::StartMove() {
  currentAngle = 0;
  currentDirection = -1;
  moving = true;
  movingSeconds_ = 0;
  stepsTaken_ = 0;
  shownMultiplier_ = 0;
  shownCoins_ = -1;
  Refresh();
}

void GachaCoin::ContinueMove() { moving = true; }

void GachaCoin::Step() {
  currentAngle += currentDirection * SpeedAt(currentAngle);
  if (currentAngle > 0)
    currentDirection = -1;
  else if (currentAngle < -180)
    currentDirection = 1;
  ++stepsTaken_;
}

void GachaCoin::Update() {
  if (!moving) return;
  movingSeconds_ += eng::Time::DeltaTime();
  const long due = long(std::floor(movingSeconds_ * kStepsPerSecond + kStepTolerance));
  if (due <= stepsTaken_) return;
  while (stepsTaken_ < due) Step();
  Refresh();
}

void GachaCoin::Refresh() {
  if (kim) kim->SetLocalRotation(currentAngle);
  const int multiplier = GetValue();
  const std::array<eng::Object*, 4> groups = {groupX2, groupX3, groupX4, groupX5};
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i]) groups[i]->SetActive(int(i) + 2 == multiplier);
  // Texts change only when the zone (or the base) does: a new text is drawn again.
  const int coins = multiplier * baseCoinEarn;
  if (txtCoinEarnAds && coins != shownCoins_) txtCoinEarnAds->SetText("+" + std::to_string(coins));
  shownCoins_ = coins;
  if (txtCoinX && multiplier != shownMultiplier_) txtCoinX->SetValue(std::to_string(multiplier));
  shownMultiplier_ = multiplier;
}

}  // namespace nUI::nEndGame::nGachaCoin
