#pragma once
// The advertising settings, authored with the build in assets/AdSettings.json (the same file
// carries the rest of the authored ad data, read by AdAssets). Fields the asset leaves out keep
// the defaults below; a malformed asset is logged naming its field and the defaults apply whole.
// The SDK key and the unit ids are placeholders in this build and are never written to the log.
#include <string>
#include <vector>

#include "framework/host/ScriptableSettings.h"
#include "monetization/AdTypes.h"

namespace Vantor::Monetization {

class AdSettings : public ScriptableSettings<AdSettings> {
 public:
  // Period of the reload check of each full-screen format.
  static float AdCheckingInterval() { return Instance().adCheckingInterval; }
  // Wait between bringing the networks up and the first load.
  static float AdLoadingInterval() { return Instance().adLoadingInterval; }
  // Run the consent step before the networks come up.
  static bool Gdpr() { return Instance().gdpr; }
  static bool GdprTestMode() { return Instance().gdprTestMode; }
  static bool AdmobEnableTestMode() { return Instance().admobEnableTestMode; }
  static const std::vector<std::string>& AdmobDevicesTest() { return Instance().admobDevicesTest; }
  static const std::string& SDKKey() { return Instance().sdkKey; }
  static bool ApplovinEnableAgeRestrictedUser() { return Instance().applovinEnableAgeRestrictedUser; }
  static const std::string& FairBidAppId() { return Instance().fairBidAppId; }
  // An app-open ad is shown on a resume only after at least this long in the background, so
  // switching windows or tabs for a moment brings none.
  static float AppOpenMinBackgroundSeconds() { return Instance().appOpenMinBackgroundSeconds; }
  // How long a shown full-screen ad may stay without an answer before its unit ends it.
  static float ShowTimeoutSeconds() { return Instance().showTimeoutSeconds; }

  float adCheckingInterval = 10;
  float adLoadingInterval = 10;
  EAdNetwork currentNetwork = EAdNetwork::Applovin;
  bool gdpr = true;
  bool gdprTestMode = false;
  bool admobEnableTestMode = false;
  std::vector<std::string> admobDevicesTest;
  std::string sdkKey;
  bool applovinEnableAgeRestrictedUser = false;
  std::string fairBidAppId;
  float appOpenMinBackgroundSeconds = 30;
  float showTimeoutSeconds = 60;

 protected:
  void Read(const eng::JsonReader& asset) override;
};

// Reads an EAdNetwork written as its integer value (0 AppLovin MAX, 1 AdMob, 2 FairBid); any
// other value is recorded on the reader as a fault of that field.
bool ReadAdNetwork(const eng::JsonReader& field, EAdNetwork& out);

}  // namespace Vantor::Monetization
