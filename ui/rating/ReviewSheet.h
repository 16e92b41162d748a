#pragma once
// The store's review sheet as the stand-in review flow shows it (platform/ReviewPresenter.h),
// drawn by the game on a canvas of its own above the pop-ups: a sheet rising from the bottom of
// the screen with the game's icon and name, five stars, Not now and Submit (which waits for a
// star), and a line saying it is a test sheet. Made on first use (ReviewSheet::Instance()) and
// kept across scenes.
//
//   nUI::nRating::InstallReviewPresenter();   // at boot; platform::SetReviewPresenter(nullptr) takes it away
#include <functional>
#include <vector>

#include "platform/ReviewPresenter.h"
#include "ui/rating/StarRateItem.h"
#include "ui/toolkit/OnDemandSingleton.h"

namespace nUI::nRating {

class ReviewSheet : public lib::tarn::OnDemandSingleton<ReviewSheet> {
 public:
  static constexpr int kSortOrder = 800;  // above the pop-ups (500), below test ads (900)

  // The sheet is on screen (false while none was ever made).
  static bool IsShown() { return IsInstanceExisting() && Instance().Shown(); }

  void Present(std::function<void(platform::ReviewSheetAnswer, int)> onAnswer);
  bool Shown() const;
  int Stars() const { return stars_; }

  // The tap targets, for autoplay and tests (through the real tap path).
  eng::Object* btnNotNow = nullptr;
  eng::Object* btnSubmit = nullptr;
  std::vector<StarRateItem*> stars;

 protected:
  void Init() override;

 private:
  void Build(eng::Object& root);
  void ChooseStars(int count);
  void Answer(platform::ReviewSheetAnswer answer);

  eng::Object* sheet_ = nullptr;
  int stars_ = 0;
  std::function<void(platform::ReviewSheetAnswer, int)> onAnswer_;
};

class GameReviewPresenter : public platform::ReviewPresenter {
 public:
  void PresentReviewSheet(std::function<void(platform::ReviewSheetAnswer, int)> onAnswer) override;
};

// Installs a GameReviewPresenter as the platform's review presenter.
void InstallReviewPresenter();

}  // namespace nUI::nRating
