/*
 * Keeps the one installed review presenter in a function-local static that starts null and is
 * handed out as shared copies.
 */
#include "platform/ReviewPresenter.h"

namespace platform {
namespace {

std::shared_ptr<ReviewPresenter>& Installed() {
  static std::shared_ptr<ReviewPresenter> presenter;
  return presenter;
}

}  // namespace

std::shared_ptr<ReviewPresenter> CurrentReviewPresenter() { return Installed(); }

void SetReviewPresenter(std::shared_ptr<ReviewPresenter> presenter) { Installed() = std::move(presenter); }

}  // namespace platform
