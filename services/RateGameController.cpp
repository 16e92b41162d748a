#include "services/RateGameController.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "monetization/Advertising.h"
#include "platform/Services.h"
#include "playerdata/PersistentData.h"

namespace nController {

bool RateGameController::IsRateGame() { return eng::Settings::GetInt("IsRateGame", 0) == 1; }
void RateGameController::IsRateGame(bool rated) { eng::Settings::SetInt("IsRateGame", rated ? 1 : 0); }
int RateGameController::LevelRateGame() { return eng::Settings::GetInt("LastLevelRateGame", 10); }
void RateGameController::LevelRateGame(int level) { eng::Settings::SetInt("LastLevelRateGame", level); }
int RateGameController::RateGameLevelIncrease() { return eng::Settings::GetInt("RateGameLevelIncrease", 10); }
void RateGameController::RateGameLevelIncrease(int step) { eng::Settings::SetInt("RateGameLevelIncrease", step); }

bool RateGameController::CheckShowRateGame() {
  if (!rateGameEnable || IsRateGame()) return false;
  // Asked after a win, whose advance is already stored: the counter now names the level won
  // (shown level 10 won: the counter reads 10).
  if (PersistentData::PlayingLevel().Value() != LevelRateGame()) return false;
  LevelRateGame(LevelRateGame() + RateGameLevelIncrease());
  RateGameLevelIncrease(RateGameLevelIncrease() + 5);
  return true;
}

void RateGameController::ShowRateGame() {
  eng::Log::Info("Show Rate Game");
  showing_ = true;
  eng::Time::SetTimeScale(0);
  // The review flow may take the player out of the game: the resume that brings them back
  // shows no app-open ad.
  Vantor::Monetization::Advertising::ExpectOutsideTrip();
  auto review = platform::Services::Current().review;
  review->RequestReview([](platform::ReviewResult result) {
    if (result == platform::ReviewResult::Unavailable) DirectlyOpen();
    HideRateGame();
  });
}

void RateGameController::HideRateGame() {
  eng::Log::Info("Hide Rate Game");
  showing_ = false;
  eng::Time::SetTimeScale(1);
}

void RateGameController::DirectlyOpen() {
  eng::Log::Info("LogRate:DirectlyOpen");
  if (applicationId.empty()) return;
  Vantor::Monetization::Advertising::ExpectOutsideTrip();  // back from the store page: no app-open ad
  auto urls = platform::Services::Current().urls;
  urls->Open("https://play.google.com/store/apps/details?id=" + applicationId);
}

}  // namespace nController
