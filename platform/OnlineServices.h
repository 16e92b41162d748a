#pragma once
// The engine vendor's online services: initialised once with an environment name. Main thread.
#include <functional>
#include <string>

namespace platform {

class OnlineServices {
 public:
  virtual ~OnlineServices() = default;

  // `environment` is "production" or "development"; onDone gets an empty error on success.
  virtual void Initialize(const std::string& environment, std::function<void(const std::string& error)> onDone) = 0;
};

}  // namespace platform
