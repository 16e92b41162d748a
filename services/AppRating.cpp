#include "services/AppRating.h"

#include "engine/core/Log.h"
#include "framework/utilities/StoreLink.h"
#include "monetization/Advertising.h"
#include "platform/Services.h"
#include "services/OutsidePage.h"

namespace nController {

void AppRating::RateAndReview() {
  eng::Log::Info("RateAndReview");
  // The review sheet may take the player out of the game: the resume that brings them back
  // shows no app-open ad.
  Vantor::Monetization::Advertising::ExpectOutsideTrip();
  auto review = platform::Services::Current().review;
  review->RequestReview([](platform::ReviewResult result) {
    if (result == platform::ReviewResult::Unavailable) DirectlyOpen();
  });
}

void AppRating::DirectlyOpen() {
  eng::Log::Info("LogRate:DirectlyOpen");
  OpenOutsidePage(Vantor::C::StorePageAddress(), "store");
}

}  // namespace nController
