#pragma once
// Reads the fields of one item record from its JSON object, checking each as it goes. The first
// bad field marks the record as malformed (Ok() false, Error() says why); the caller then skips
// the record. Fields the record type does not know are reported as well, since they are
// usually a misspelt name.
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "playerdata/items/BaseItemConfig.h"
#include "playerdata/items/ItemPicture.h"

namespace nDataConfig::nItemConfig {

class ItemRecordReader {
 public:
  explicit ItemRecordReader(const nlohmann::json& record);

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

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
    known_.insert(key);
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (value->is_string())
      for (const auto& [name, e] : names)
        if (EqualsIgnoringCase(value->get_ref<const std::string&>(), name)) return e;
    std::string list;
    for (const auto& [name, e] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    Fail(std::string("field \"") + key + "\" must be one of " + list);
    return fallback;
  }

  // Fields of the record that no read asked for.
  std::vector<std::string> UnknownKeys() const;

  // Marks the record malformed with a reason (the first reason is kept).
  void Fail(std::string reason);

  // "#RRGGBB" or "#RRGGBBAA".
  static std::optional<eng::Color> ParseColor(std::string_view text);
  static bool EqualsIgnoringCase(std::string_view a, std::string_view b);

 private:
  const nlohmann::json* Find(const char* key) const;
  std::optional<std::string> PathOf(const nlohmann::json& value, const std::string& what);

  const nlohmann::json& record_;
  std::set<std::string, std::less<>> known_;
  std::string error_;
};

}  // namespace nDataConfig::nItemConfig
