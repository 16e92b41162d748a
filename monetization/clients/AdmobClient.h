#pragma once
// AdMob's start-up. The network reports its start once per process, so a second client (a
// repeated start) never hears onDone; a start that completes without a status is retried every
// few seconds without limit. Logs "Admob Init", "Admob Init Success" and, on a failed start, the
// error "Google Mobile Ads initialization failed.".
#include <functional>
#include <memory>
#include <optional>

#include "monetization/clients/AdClient.h"
#include "platform/AdNetworkService.h"

namespace Vantor::Monetization {

class AdmobClient : public AdClient {
 public:
  static constexpr float kRetrySeconds = 5;

  // `options.testDeviceIds`: the AdMob test devices, filled only when test mode is on.
  explicit AdmobClient(platform::AdNetworkInitOptions options = {});
  ~AdmobClient() override;

  void Init(std::function<void()> onDone) override;

  static bool IsInitialized() { return _isInitialized.value_or(false); }
  // Back to a process in which AdMob never started (tests, the process reset).
  static void ForgetInitialization() { _isInitialized.reset(); }

 private:
  void Initialize();

  static inline std::optional<bool> _isInitialized;
  platform::AdNetworkInitOptions options_;
  std::function<void()> _onDone;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Vantor::Monetization
