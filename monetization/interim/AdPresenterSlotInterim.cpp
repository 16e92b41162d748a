// Stand-in for the presenter slot of the stand-in networks while they are being written (see
// monetization/CMakeLists.txt).
#include "platform/AdPresenter.h"

namespace platform {
namespace {
std::shared_ptr<AdPresenter>& Slot() {
  static std::shared_ptr<AdPresenter> presenter;
  return presenter;
}
}  // namespace

std::shared_ptr<AdPresenter> CurrentAdPresenter() { return Slot(); }
void SetAdPresenter(std::shared_ptr<AdPresenter> presenter) { Slot() = std::move(presenter); }

}  // namespace platform
