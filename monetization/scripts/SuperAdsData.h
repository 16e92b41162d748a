#pragma once
// The price-floor configuration: for each group of countries an ordered list of floors (the most
// valuable first), each a group of units from any network with how many of them should hold a
// loaded ad, plus the entry for every other country. Authored with the build and replaceable by
// a remote JSON text of the same shape; field names as below, networks as their integer values:
//
//   {"scriptDataCountrys": [{"country": ["us", "vn"], "loadDurationTime": 10, "intervalTime": 60,
//     "floors": [{"floorIndex": 0, "cache": 2, "units": [{"network": 1, "id": "..."}]}]}],
//    "scriptDataAllCountry": {"floors": []}}
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonRead.h"
#include "monetization/AdTypes.h"

namespace Vantor::Monetization {

struct SuperAdsUnitData {
  EAdNetwork network = EAdNetwork::Applovin;
  std::string id;

  bool operator==(const SuperAdsUnitData&) const = default;
};

struct SuperAdsFloorData {
  int floorIndex = 0;
  std::vector<SuperAdsUnitData> units;
  // How many of the floor's units should hold a loaded ad.
  int cache = 1;

  bool operator==(const SuperAdsFloorData&) const = default;
};

struct SuperAdsScriptData {
  std::vector<std::string> country;
  std::vector<SuperAdsFloorData> floors;
  // How long one floor load pass keeps retrying failed units, and the period of the passes.
  int loadDurationTime = 10;
  int intervalTime = 60;
  int expireTime = 3600;

  bool operator==(const SuperAdsScriptData&) const = default;

  // Example configurations with placeholder ids (each call builds a new record).
  static SuperAdsScriptData DefaultInterstitial();
  static SuperAdsScriptData DefaultRewarded();
};

struct SuperAdDataByCountry {
  // Absent: every country uses scriptDataAllCountry.
  std::optional<std::vector<SuperAdsScriptData>> scriptDataCountrys;
  SuperAdsScriptData scriptDataAllCountry;

  bool operator==(const SuperAdDataByCountry&) const = default;

  // The first entry listing `countryCode` (ignoring case), else scriptDataAllCountry.
  const SuperAdsScriptData& GetMyScriptData(std::string_view countryCode) const;
};

// The configuration in `text`, or the first fault naming its field ("scriptDataCountrys[0].
// floors[1].units[0].network: expected 0 (Applovin), 1 (Admob) or 2 (Fairbid), got 7").
// Never throws.
struct SuperAdDataRead {
  std::optional<SuperAdDataByCountry> data;
  std::string error;
};
SuperAdDataRead ParseSuperAdData(std::string_view text);
// The same from a value inside a larger document (the authored ad data); faults go to `reader`.
std::optional<SuperAdDataByCountry> ReadSuperAdData(const eng::JsonReader& reader);

}  // namespace Vantor::Monetization
