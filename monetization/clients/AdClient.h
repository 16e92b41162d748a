#pragma once
// One ad network's start-up, created by the advertising facade. Init brings the network up and
// calls onDone once it is ready (never for a network that does not start).
#include <functional>

namespace Vantor::Monetization {

class AdClient {
 public:
  virtual ~AdClient() = default;
  virtual void Init(std::function<void()> onDone) = 0;

  bool statusAppOpenFirstIgnore = false;
};

}  // namespace Vantor::Monetization
