#pragma once
// The store's in-app review flow. Main thread.
#include <functional>

namespace platform {

enum class ReviewResult {
  Completed,    // the flow ran and closed (the store does not tell whether a review was left)
  Unavailable,  // the flow could not start (not installed from the store, service down)
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;

  // Requests the review flow and runs it; onDone is called once, when it has finished or failed.
  virtual void RequestReview(std::function<void(ReviewResult)> onDone) = 0;
};

}  // namespace platform
