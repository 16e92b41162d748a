/*
 * Holds the one installed presenter in a function-local static, created empty on first use, so
 * readers get null until one is set.
 */
#include "platform/AdPresenter.h"

namespace platform {
namespace {

std::shared_ptr<AdPresenter>& Installed() {
  static std::shared_ptr<AdPresenter> presenter;
  return presenter;
}

}  // namespace

std::shared_ptr<AdPresenter> CurrentAdPresenter() { return Installed(); }

void SetAdPresenter(std::shared_ptr<AdPresenter> presenter) { Installed() = std::move(presenter); }

}  // namespace platform
