// The networks' clients as the facade starts them, with what the ad settings tell each network,
// and the settings handed to the ad units.
#include "monetization/AdSettings.h"
#include "monetization/Advertising.h"
#include "monetization/clients/AdmobClient.h"
#include "monetization/clients/ApplovinAdClient.h"
#include "monetization/clients/FairBidAdClient.h"
#include "monetization/units/AdUnitTimings.h"

namespace Vantor::Monetization {

// FairBid, and AdMob with test mode off, match no branch and get the default options, so test
// device ids never reach AdMob outside test mode.
platform::AdNetworkInitOptions NetworkOptions(EAdNetwork network) {
  platform::AdNetworkInitOptions options;
  if (network == EAdNetwork::Applovin) {
    options.sdkKey = AdSettings::SDKKey();
    options.ageRestrictedUser = AdSettings::ApplovinEnableAgeRestrictedUser();
  } else if (network == EAdNetwork::Admob && AdSettings::AdmobEnableTestMode()) {
    options.testDeviceIds = AdSettings::AdmobDevicesTest();
  }
  return options;
}

namespace {
// Init runs before the client is returned, so onReady must not count on the caller already holding
// it. The caller has to keep the result: the AdMob and AppLovin clients drop the network's answer
// once they are destroyed.
template <class Client, class... Args>
std::shared_ptr<AdClient> Started(std::function<void()> onReady, Args&&... args) {
  auto client = std::make_shared<Client>(std::forward<Args>(args)...);
  client->Init(std::move(onReady));
  return client;
}
}  // namespace

std::shared_ptr<AdClient> StartNetworkClient(EAdNetwork network, std::function<void()> onReady) {
  switch (network) {
    case EAdNetwork::Admob: return Started<AdmobClient>(std::move(onReady), NetworkOptions(network));
    case EAdNetwork::Applovin: return Started<ApplovinAdClient>(std::move(onReady), NetworkOptions(network));
    case EAdNetwork::Fairbid: return Started<FairBidAdClient>(std::move(onReady));
  }
  // Reached only by a value outside the three cases; onReady is then dropped uncalled.
  return nullptr;
}

// Copies the value once, so a later change of the setting needs another call.
void ApplyAdUnitSettings() {
  AdUnitTimings::Current().showTimeoutSeconds = AdSettings::ShowTimeoutSeconds();
}

}  // namespace Vantor::Monetization
