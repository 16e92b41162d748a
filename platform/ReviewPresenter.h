#pragma once
// Where the stand-in review flow puts what a player would see: the store's review sheet over
// the game, with the game's name, five stars to choose from, and Submit and Not now. The game
// installs a presenter that draws it with its own UI (SetReviewPresenter); without one (tests,
// tools) the stand-in completes the flow by itself. Main thread.
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class ReviewSheetAnswer { Submitted, NotNow };

class ReviewPresenter {
 public:
  virtual ~ReviewPresenter() = default;
  // Draws the sheet over everything and reports the player's one answer (the stars given, 0 for
  // Not now). The sheet leaves the screen with the answer.
  virtual void PresentReviewSheet(std::function<void(ReviewSheetAnswer, int stars)> onAnswer) = 0;
};

// The presenter in use; null when none is installed.
std::shared_ptr<ReviewPresenter> CurrentReviewPresenter();
void SetReviewPresenter(std::shared_ptr<ReviewPresenter> presenter);

}  // namespace platform
