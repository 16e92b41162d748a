#pragma once
// The store's review of the game: the platform's in-app review flow, and the game's store page
// when the flow is unavailable (the game was not installed from the store, the service is down)
// or fails. The store page is the details page the store settings name (StoreLink.h), opened
// outside the game as an https address. Either trip out shows no app-open ad on the way back.
// Main thread.
namespace nController {

class AppRating {
 public:
  // "RateAndReview": runs the review flow, the store page if it cannot.
  static void RateAndReview();
  // "LogRate:DirectlyOpen": the game's page in the store.
  static void DirectlyOpen();
};

}  // namespace nController
