#pragma once
// AppLovin MAX's start-up with the SDK key and the age-restricted-user flag. Logs "Applovin Init"
// and "Applovin Init Success"; a client that has started does not start again.
#include <functional>
#include <memory>
#include <optional>

#include "monetization/clients/AdClient.h"
#include "platform/AdNetworkService.h"

namespace Vantor::Monetization {

class ApplovinAdClient : public AdClient {
 public:
  // `options.sdkKey` and `options.ageRestrictedUser` come from the ad settings.
  explicit ApplovinAdClient(platform::AdNetworkInitOptions options = {});

  void Init(std::function<void()> onDone) override;
  bool IsInitialized() const { return _isInitialized.value_or(false); }

 private:
  platform::AdNetworkInitOptions options_;
  std::optional<bool> _isInitialized;
  std::function<void()> _onDone;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Vantor::Monetization
