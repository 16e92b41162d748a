#pragma once
// The rating prompt as the player sees it: one card over a dimmed backdrop whose content
// follows the rating controller's page (RateGameController::onChange):
//   page 1 (`popup1`, PopupRate1): "Enjoying Tube Sort?" and five stars;
//   page 2 (`popup2`, PopupRate2): the feedback page with the stars chosen and Send;
//   page 3 (`popup3`): the thank-you page with OK.
// The corner's close button closes it from any page. It animates on real time: scaled time
// stands still while it is open. The prompt's creation with the scene counts the session
// (RateGameController::CheckSession).
//
//   nUI::nRating::BuildRateGamePrompt();   // on the pop-up canvas, with the other pop-ups
#include "engine/core/Signal.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PopupUI.h"
#include "ui/rating/PopupRate.h"

namespace nUI::nRating {

class RateGamePrompt : public lib::tarn::UI::BaseUI::PopupUI<RateGamePrompt> {
 public:
  eng::Object* group = nullptr;   // the backdrop and the card: the panel's group
  eng::Object* popup1 = nullptr;
  eng::Object* popup2 = nullptr;
  eng::Object* popup3 = nullptr;
  eng::Object* btnClose = nullptr;
  eng::Object* btnSend = nullptr;  // page 2
  eng::Object* btnOk = nullptr;    // page 3
  PopupRate1* rate1 = nullptr;
  PopupRate2* rate2 = nullptr;
  nLocalization::LocalizedLabel* title = nullptr;
  nLocalization::LocalizedLabel* message = nullptr;

  void Awake() override;
  void OnDestroy() override;

 protected:
  void Build() override;

 private:
  // Shows the controller's page, or hides when it is closed.
  void Follow();
  eng::Subscription changes_;
};

RateGamePrompt& BuildRateGamePrompt();

}  // namespace nUI::nRating
