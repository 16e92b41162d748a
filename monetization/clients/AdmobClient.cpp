/*
 * Starts AdMob and records the result in a process-wide flag, scheduling another attempt through
 * the app's routine runner whenever the network answers that it is not ready.
 */
#include "monetization/clients/AdmobClient.h"

#include <utility>

#include "framework/host/App.h"
#include "framework/host/RoutineWaits.h"
#include "framework/host/VDebug.h"
#include "framework/utilities/C.h"
#include "monetization/AdStatic.h"
#include "platform/Services.h"

namespace Vantor::Monetization {
namespace {

// The routine runs on App and can outlive the client. The token is tested after the wait because
// retry holds a bare pointer to the client.
eng::Routine RetryLater(std::weak_ptr<int> alive, std::function<void()> retry) {
  co_await Vantor::Routine::WaitFor(AdmobClient::kRetrySeconds);
  if (!alive.expired()) retry();
}

}  // namespace

AdmobClient::AdmobClient(platform::AdNetworkInitOptions options) : options_(std::move(options)) {}

AdmobClient::~AdmobClient() = default;

void AdmobClient::Init(std::function<void()> onDone) {
  _onDone = std::move(onDone);
  Initialize();
}

void AdmobClient::Initialize() {
  VDebug::Log("Admob Init", AdStatic::DEBUG_CONTEXT);
  // An empty flag (no answer yet) and false (a failed start) both go on, which is what lets a
  // retry through.
  if (_isInitialized.value_or(false)) return;
  auto network = platform::Services::Current().admob;
  if (!network) {
    VDebug::LogError("AdMob is not available", AdStatic::DEBUG_CONTEXT);
    return;
  }
  network->Initialize(options_, [this, alive = std::weak_ptr<int>(life_)](bool ready) {
    if (alive.expired()) return;
    if (!ready) {
      VDebug::LogError("Google Mobile Ads initialization failed.", AdStatic::DEBUG_CONTEXT);
      _isInitialized = false;
      // Without a running App no retry is scheduled, and the client stays uninitialized until Init
      // is called again.
      if (App::IsInitialized()) App::StartRoutine(RetryLater(life_, [this] { Initialize(); }));
      return;
    }
    VDebug::Log("Admob Init Success", AdStatic::DEBUG_CONTEXT);
    _isInitialized = true;
    C::CallActionClean(_onDone);
  });
}

}  // namespace Vantor::Monetization
