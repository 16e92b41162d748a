#pragma once
// Board constants, fixed for the whole game.

namespace nDataConfig {

struct GameConfig {
  static constexpr float tubeWidth = 1.47f;
  static constexpr float tubeLengthPerUnit = 1.2f;    // slot spacing, tube height per ball
  static constexpr float tubeLengthExtentTop = 0.5f;  // tube height above the top slot
  static constexpr float tubeSpacing = 1.6f;
  static constexpr int maxTubePerLine = 8;
  static constexpr int maxTubeLine = 2;
  static constexpr int tubeMinSize = 1;
  static constexpr int tubeMaxSize = 6;
  static constexpr float ballRadius = 0.65f;  // hover height above the tube
  static constexpr float ballScale = 1.1f;
  static constexpr float ballSpeed = 20.0f;
  static constexpr int CoinEarnAds = 100;  // coins for a rewarded ad
};

}  // namespace nDataConfig
