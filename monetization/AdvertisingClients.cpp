// The networks' clients as the facade starts them.
#include "framework/host/VDebug.h"
#include "monetization/AdStatic.h"
#include "monetization/Advertising.h"

#if __has_include("monetization/clients/AdmobClient.h")
#include "monetization/clients/AdmobClient.h"
#include "monetization/clients/ApplovinAdClient.h"
#include "monetization/clients/FairBidAdClient.h"
#define TUBESORT_HAS_AD_CLIENTS 1
#endif

namespace Vantor::Monetization {

#ifdef TUBESORT_HAS_AD_CLIENTS
namespace {
template <class Client>
std::shared_ptr<AdClient> Started(std::function<void()> onReady) {
  auto client = std::make_shared<Client>();
  client->Init(std::move(onReady));
  return client;
}
}  // namespace

std::shared_ptr<AdClient> StartNetworkClient(EAdNetwork network, std::function<void()> onReady) {
  switch (network) {
    case EAdNetwork::Admob: return Started<AdmobClient>(std::move(onReady));
    case EAdNetwork::Applovin: return Started<ApplovinAdClient>(std::move(onReady));
    case EAdNetwork::Fairbid: return Started<FairBidAdClient>(std::move(onReady));
  }
  return nullptr;
}
#else
// A build without the network clients: no network comes up, and the ads stay unloaded.
std::shared_ptr<AdClient> StartNetworkClient(EAdNetwork network, std::function<void()>) {
  VDebug::LogError("No client for the network " + ToString(network) + " in this build", AdStatic::DEBUG_CONTEXT);
  return nullptr;
}
#endif

}  // namespace Vantor::Monetization
