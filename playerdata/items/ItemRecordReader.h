#pragma once
// Reads the fields of one item record from its JSON object with the checked JSON reader,
// checking each as it goes. The first bad field marks the record as malformed (Ok() false,
// Error() names the field and why, e.g. "records[2].coinPrice: expected an integer, got
// string"); the caller then skips the record. Fields the record type does not know are
// reported as well, since they are usually a misspelt name.
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Math.h"
#include "playerdata/items/BaseItemConfig.h"
#include "playerdata/items/ItemPicture.h"

namespace nDataConfig::nItemConfig {

class ItemRecordReader {
 public:
  // `path` names the record in errors ("records[2]").
  explicit ItemRecordReader(const nlohmann::json& record, std::string path = {});

  bool Ok() const { return in_.Ok(); }
  const std::string& Error() const { return in_.Error(); }

  // The base fields: itemId (required, not empty), previewImg (required), unlockType (required:
  // "Reward", "Coin" or "Free", or their numbers 0, 1, 3), levelUnlock and coinPrice
  // (non-negative integers, 0 when absent).
  void ReadBase(BaseItemConfig& item);

  std::string RequiredString(const char* key);
  int NonNegativeInt(const char* key, int fallback);
  float PositiveFloat(const char* key, float fallback);
  bool Bool(const char* key, bool fallback);
  // A resource path; an absent optional picture is empty.
  ItemPicture Picture(const char* key, bool required = true);
  // An array of resource paths. Entry 0 may be null (colour id 0 is never drawn); every other
  // entry must be a path. At least two entries.
  std::vector<ItemPicture> PicturesById(const char* key);
  // An array of colours "#RRGGBB" or "#RRGGBBAA", entry 0 may be null (then white).
  std::vector<eng::Color> ColorsById(const char* key);

  // One of the given names (compared without regard to case); absent gives `fallback`.
  template <class E>
  E Choice(const char* key, std::initializer_list<std::pair<const char*, E>> names, E fallback) {
    const eng::JsonReader field = Field(key);
    if (!field.Present()) return fallback;
    if (field.Value()->is_string())
      for (const auto& [name, e] : names)
        if (EqualsIgnoringCase(field.Value()->get_ref<const std::string&>(), name)) return e;
    std::string list;
    for (const auto& [name, e] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    field.Fail("expected one of " + list);
    return fallback;
  }

  // Fields of the record that no read asked for.
  std::vector<std::string> UnknownKeys() const;

  // Marks the record malformed with a reason about the record as a whole (the first reason
  // is the one reported).
  void Fail(std::string reason);

  // "#RRGGBB" or "#RRGGBBAA".
  static std::optional<eng::Color> ParseColor(std::string_view text);
  static bool EqualsIgnoringCase(std::string_view a, std::string_view b);

 private:
  // The member, noted as known.
  eng::JsonReader Field(const char* key);
  static std::optional<std::string> PathOf(const eng::JsonReader& value);

  const nlohmann::json& record_;
  eng::JsonReader in_;
  std::set<std::string, std::less<>> known_;
};

}  // namespace nDataConfig::nItemConfig
