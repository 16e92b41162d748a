#pragma once
// Plays levels the way a person would, through the real tap path: it taps Continue or Play on
// the menu, takes the rewards of a win without an ad (the coin wheel's base coins, Continue on a
// newly reached item) and Next on the end-of-level screen, Play on the special-level offer, OK
// on a question and Back in the shop, closes test ads with their close button once they offer
// it and agrees to a consent form, closes the rating prompt and puts off a review sheet, closes
// the stuck-board pop-up should it show (it never taps the menu's calendar button), and plays
// each level (special levels too) by tapping its recorded steps on the tubes' tap areas. A level
// it cannot win is skipped through the game's own skip. One line per level, then
// "autoplay: W won, F failed".
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace game {

class Autoplay : public eng::Component {
 public:
  int levels = 1;
  // Frames the game may take to reach a playable level, or a level to be won after its last
  // step, before the level counts as failed.
  int maxFramesPerLevel = 60 * 120;
  std::function<void(const std::string& line)> report;
  std::function<void(int won, int failed)> onFinished;

  int Won() const { return won_; }
  int Failed() const { return failed_; }
  bool Finished() const { return finished_; }
  // Test ads closed by tapping their close button.
  int AdsClosed() const { return adsClosed_; }
  // Stuck-board pop-ups closed (none when every recorded solution holds).
  int StuckBoardsAnswered() const { return stuckBoardsAnswered_; }

  void Start() override;

 private:
  eng::Routine corouRun();
  eng::Routine corouAnswerAds();
  // Answers the screens until a level is being played; false when none came in time.
  eng::Routine corouReachLevel(bool& reached);
  eng::Routine corouPlayOne();
  // Taps the button that moves the game on from the screen or pop-up showing; false when none.
  static bool AnswerScreens();
  void Report(const std::string& line);

  int won_ = 0;
  int failed_ = 0;
  bool finished_ = false;
  int adsClosed_ = 0;
  int stuckBoardsAnswered_ = 0;
};

}  // namespace game
