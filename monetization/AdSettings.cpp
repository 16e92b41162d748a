/*
 * Copies the JSON settings over the defaults already held by the object. AdSettings::Read goes
 * through the asset field by field and gives the network number and the text list to helpers with
 * their own checks. Both helpers write their target only after the whole value has passed.
 */
#include "monetization/AdSettings.h"

namespace Vantor::Monetization {

// On false, out keeps its earlier value. A 3 is recorded as a fault, while a field that yields no
// integer returns before the range test.
bool ReadAdNetwork(const eng::JsonReader& field, EAdNetwork& out) {
  const auto value = field.Int();
  if (!value) return false;
  if (*value < 0 || *value > 2) {
    field.Fail("expected 0 (Applovin), 1 (Admob) or 2 (Fairbid), got " + std::to_string(*value));
    return false;
  }
  out = EAdNetwork(*value);
  return true;
}

namespace {

// One item that is not text rejects the whole list: three items with two texts compare 2 with 3,
// and out stays as it was. An empty array compares 0 with 0 and clears it.
void ReadTexts(const eng::JsonReader& asset, std::string_view key, std::vector<std::string>& out) {
  const auto field = asset.Field(key);
  if (!field.Present()) return;
  const auto count = field.ExpectArray();
  if (!count) return;
  std::vector<std::string> texts;
  for (size_t i = 0; i < *count; ++i)
    if (auto text = field.Item(i).String()) texts.push_back(*text);
  if (texts.size() == *count) out = std::move(texts);
}

}  // namespace

void AdSettings::Read(const eng::JsonReader& asset) {
  asset.Read("adCheckingInterval", adCheckingInterval, 0.0f);
  asset.Read("adLoadingInterval", adLoadingInterval, 0.0f);
  if (const auto field = asset.Field("currentNetwork"); field.Present()) ReadAdNetwork(field, currentNetwork);
  asset.Read("gdpr", gdpr);
  asset.Read("gdprTestMode", gdprTestMode);
  asset.Read("admobEnableTestMode", admobEnableTestMode);
  ReadTexts(asset, "admobDevicesTest", admobDevicesTest);
  asset.Read("sdkKey", sdkKey);
  asset.Read("applovinEnableAgeRestrictedUser", applovinEnableAgeRestrictedUser);
  asset.Read("fairBidAppId", fairBidAppId);
  asset.Read("appOpenMinBackgroundSeconds", appOpenMinBackgroundSeconds, 0.0f);
  asset.Read("showTimeoutSeconds", showTimeoutSeconds, 0.0f);
}

}  // namespace Vantor::Monetization
