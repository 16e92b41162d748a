// The networks' clients as the facade starts them, with what the ad settings tell each network,
// and the settings handed to the ad units. Both need the unit library's headers; a build without
// them starts no network.
#include "framework/host/VDebug.h"
#include "monetization/AdSettings.h"
#include "monetization/AdStatic.h"
#include "monetization/Advertising.h"

#if __has_include("monetization/clients/AdmobClient.h")
#include "monetization/clients/AdmobClient.h"
#include "monetization/clients/ApplovinAdClient.h"
#include "monetization/clients/FairBidAdClient.h"
#define TUBESORT_HAS_AD_CLIENTS 1
#endif
#if __has_include("monetization/units/AdUnitTimings.h")
#include "monetization/units/AdUnitTimings.h"
#define TUBESORT_HAS_AD_UNIT_TIMINGS 1
#endif

namespace Vantor::Monetization {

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

#ifdef TUBESORT_HAS_AD_CLIENTS
namespace {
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
  return nullptr;
}
#else
std::shared_ptr<AdClient> StartNetworkClient(EAdNetwork network, std::function<void()>) {
  VDebug::LogError("No client for the network " + ToString(network) + " in this build", AdStatic::DEBUG_CONTEXT);
  return nullptr;
}
#endif

void ApplyAdUnitSettings() {
#ifdef TUBESORT_HAS_AD_UNIT_TIMINGS
  AdUnitTimings::Current().showTimeoutSeconds = AdSettings::ShowTimeoutSeconds();
#endif
}

}  // namespace Vantor::Monetization
