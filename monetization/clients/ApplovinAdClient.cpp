/*
 * Starts AppLovin MAX once per client object and passes the ready answer on to the stored
 * callback.
 */
#include "monetization/clients/ApplovinAdClient.h"

#include <utility>

#include "framework/host/VDebug.h"
#include "framework/utilities/C.h"
#include "monetization/AdStatic.h"
#include "platform/Services.h"

namespace Vantor::Monetization {

ApplovinAdClient::ApplovinAdClient(platform::AdNetworkInitOptions options) : options_(std::move(options)) {}

void ApplovinAdClient::Init(std::function<void()> onDone) {
  _onDone = std::move(onDone);
  // The flag belongs to this object, so a new client would start the network again. After a
  // success, a repeated Init stores its callback but does not call it.
  if (_isInitialized.value_or(false)) return;
  VDebug::Log("Applovin Init", AdStatic::DEBUG_CONTEXT);
  auto network = platform::Services::Current().applovin;
  if (!network) {
    VDebug::LogError("AppLovin MAX is not available", AdStatic::DEBUG_CONTEXT);
    return;
  }
  // The callback holds a bare this; the weak token expires with the client, so a late answer
  // touches nothing.
  network->Initialize(options_, [this, alive = std::weak_ptr<int>(life_)](bool ready) {
    if (alive.expired() || !ready) return;  // AppLovin MAX answers ready or not at all
    VDebug::Log("Applovin Init Success", AdStatic::DEBUG_CONTEXT);
    _isInitialized = true;
    C::CallActionClean(_onDone);
  });
}

}  // namespace Vantor::Monetization
