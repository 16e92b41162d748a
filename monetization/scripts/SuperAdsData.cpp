/*
 * Reads the price-floor configuration from JSON and picks the entry for a country.
 * ParseSuperAdData parses the text and passes a reader to ReadSuperAdData, which descends through
 * scripts, floors and units. Each level returns false at the first fault, which ends the whole
 * read, and the fault's text is taken from the top reader. Absent optional members keep the
 * defaults of their structs.
 */
#include "monetization/scripts/SuperAdsData.h"

#include <algorithm>
#include <cctype>

#include "monetization/AdSettings.h"

namespace Vantor::Monetization {
namespace {

// "US" equals "us". The size test must come first, since std::equal reads as many characters of
// `b` as `a` has. The characters are taken as unsigned because tolower is undefined for negative
// values other than EOF.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // std::ranges is not complete in the web build's library.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Reads an optional array member item by item; false (recorded) when it or an item is bad.
template <class T, class ReadItem>
bool ReadArray(const eng::JsonReader& parent, std::string_view key, std::vector<T>& out, ReadItem readItem) {
  const auto field = parent.Field(key);
  if (!field.Present()) return true;
  const auto count = field.ExpectArray();
  if (!count) return false;
  // Items are gathered aside, so `out` keeps its former value when a later item is bad. Each
  // starts as a fresh T, so fields its JSON omits keep their defaults.
  std::vector<T> items;
  for (size_t i = 0; i < *count; ++i) {
    T item{};
    if (!readItem(field.Item(i), item)) return false;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

bool ReadUnit(const eng::JsonReader& reader, SuperAdsUnitData& unit) {
  if (!reader.ExpectObject()) return false;
  // A missing network stays Applovin; one that is present but unreadable fails the unit.
  if (const auto network = reader.Field("network"); network.Present() && !ReadAdNetwork(network, unit.network))
    return false;
  return reader.Read("id", unit.id);
}

bool ReadFloor(const eng::JsonReader& reader, SuperAdsFloorData& floor) {
  if (!reader.ExpectObject()) return false;
  // The && chain stops at the first member that fails, so later members are not read after a
  // fault.
  return reader.Read("floorIndex", floor.floorIndex) && reader.Read("cache", floor.cache, 0) &&
         ReadArray(reader, "units", floor.units, ReadUnit);
}

bool ReadScriptData(const eng::JsonReader& reader, SuperAdsScriptData& data) {
  if (!reader.ExpectObject()) return false;
  const auto readCountry = [](const eng::JsonReader& item, std::string& code) {
    const auto text = item.String();
    if (text) code = *text;
    return text.has_value();
  };
  return ReadArray(reader, "country", data.country, readCountry) && ReadArray(reader, "floors", data.floors, ReadFloor) &&
         reader.Read("loadDurationTime", data.loadDurationTime, 0) && reader.Read("intervalTime", data.intervalTime, 0) &&
         reader.Read("expireTime", data.expireTime);
}

SuperAdsScriptData Example(const char* maxId, const char* admobId, const char* fairBidId) {
  SuperAdsScriptData data;
  data.country = {"us", "vn"};
  data.loadDurationTime = 10;
  data.intervalTime = 60;
  data.expireTime = 3600;
  // The braces follow the declaration order of SuperAdsFloorData: index, units, cache. The first
  // floor thus wants 2 of its 3 units loaded, and the others their single one. Reordering the
  // struct's fields would break this.
  data.floors = {
      {0, {{EAdNetwork::Applovin, maxId}, {EAdNetwork::Admob, admobId}, {EAdNetwork::Fairbid, fairBidId}}, 2},
      {1, {{EAdNetwork::Admob, admobId}}, 1},
      {2, {{EAdNetwork::Applovin, maxId}}, 1},
      {3, {{EAdNetwork::Fairbid, fairBidId}}, 1},
  };
  return data;
}

}  // namespace

SuperAdsScriptData SuperAdsScriptData::DefaultInterstitial() {
  return Example("0000000000000a01", "placeholder-admob/1000000001", "1000001");
}

SuperAdsScriptData SuperAdsScriptData::DefaultRewarded() {
  return Example("0000000000000b01", "placeholder-admob/2000000001", "2000001");
}

// Entries are tried in order, so a country listed in two of them gets the earlier one. An absent
// list, an empty one and an unlisted code all lead to scriptDataAllCountry. The result refers into
// this record and is valid only while the record lives unchanged.
const SuperAdsScriptData& SuperAdDataByCountry::GetMyScriptData(std::string_view countryCode) const {
  if (!scriptDataCountrys) return scriptDataAllCountry;
  for (const SuperAdsScriptData& entry : *scriptDataCountrys)
    for (const std::string& code : entry.country)
      if (EqualsIgnoringCase(code, countryCode)) return entry;
  return scriptDataAllCountry;
}

std::optional<SuperAdDataByCountry> ReadSuperAdData(const eng::JsonReader& reader) {
  if (!reader.ExpectObject()) return std::nullopt;
  SuperAdDataByCountry data;
  // A null list counts as absent and leaves the optional empty, while [] gives a present, empty
  // list. Lookups treat the two alike, but operator== tells them apart.
  if (const auto countries = reader.Field("scriptDataCountrys"); countries.Present() && !countries.IsNull()) {
    std::vector<SuperAdsScriptData> entries;
    if (!ReadArray(reader, "scriptDataCountrys", entries, ReadScriptData)) return std::nullopt;
    data.scriptDataCountrys = std::move(entries);
  }
  // When this entry is missing, the default record stands: no floors, and times of 10, 60 and
  // 3600.
  if (const auto all = reader.Field("scriptDataAllCountry"); all.Present() && !ReadScriptData(all, data.scriptDataAllCountry))
    return std::nullopt;
  return data;
}

SuperAdDataRead ParseSuperAdData(std::string_view text) {
  const eng::JsonDocument document = eng::ParseJson(text);
  // Text that is not JSON is reported by the parser, a wrong shape by the reader further down. On
  // success the error is empty.
  if (!document) return {std::nullopt, document.error};
  const eng::JsonReader reader(*document.value);
  auto data = ReadSuperAdData(reader);
  if (!data) return {std::nullopt, reader.Error()};
  return {std::move(data), {}};
}

}  // namespace Vantor::Monetization
