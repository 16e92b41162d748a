#pragma once
// The catalogue of one kind of item: every record shipped under the kind's resource path, in
// file order, loaded once at start-up and never changed afterwards. Index 0 is the item every
// new player owns and uses. Records are shared (holders keep them alive even across a reload).
//
// Catalogue file (JSON): {"records": [ {record}, ... ]}. Every record has the base fields
//   "itemId"      string, unique within the kind (a duplicate is kept but Get finds the first)
//   "previewImg"  resource path of the shop picture
//   "unlockType"  "Reward", "Coin" or "Free"
//   "levelUnlock" whole number >= 0 (zero-based level), default 0
//   "coinPrice"   whole number >= 0, default 0
// followed by the fields of its kind (see the record types). A malformed record is logged with
// the field at fault and skipped; the others load. A file that is not JSON (a number beyond
// double included) leaves the catalogue empty, logged.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "playerdata/items/ItemRecordReader.h"

namespace nDataConfig::nItemConfig {

namespace detail {
// The "records" array of a catalogue file; nullopt (logged) when the file is missing or not one.
std::optional<nlohmann::json> LoadRecordArray(std::string_view resourcePath);
void LogSkipped(std::string_view resourcePath, size_t index, const nlohmann::json& record, const std::string& reason);
void LogUnknownFields(std::string_view resourcePath, const std::string& itemId, const std::vector<std::string>& keys);
void LogDuplicate(std::string_view resourcePath, const std::string& itemId);
void LogLoaded(std::string_view resourcePath, size_t loaded, size_t skipped);
void LogStaleId(std::string_view holderKey, std::string_view id, std::string_view kind, const std::string& firstId);
}  // namespace detail

// Hands the first record of each catalogue to the first-run set-up of the player data. Every
// Load installs it; it answers from the catalogues as they are at the time of the call.
void InstallFirstItemSource();

template <class T>
class ItemCatalogue {
 public:
  using Ptr = std::shared_ptr<const T>;

  static inline std::vector<Ptr> allConfigs;

  // Replaces the catalogue with the records of T::kResourcePath.
  static void Load() {
    allConfigs = ReadRecords(T::kResourcePath);
    StaleIdsReported().clear();
    InstallFirstItemSource();
  }

  // The first record whose itemId equals `id` exactly; nullptr when none does.
  static Ptr Get(std::string_view id) {
    for (const Ptr& record : allConfigs)
      if (record->itemId == id) return record;
    return nullptr;
  }

  static const std::vector<Ptr>& GetAll() { return allConfigs; }

  // Index 0, or nullptr for an empty catalogue.
  static Ptr First() { return allConfigs.empty() ? nullptr : allConfigs.front(); }

  // The record named by a stored using-item id. An id that names no record (an item removed
  // from the content since it was chosen) is logged, once per id, and answered with the first
  // record, so the board and the background always have one. The stored id is left alone.
  static Ptr GetOrFirst(std::string_view id, std::string_view holderKey) {
    if (Ptr record = Get(id)) return record;
    Ptr first = First();
    if (StaleIdsReported().insert(std::string(id)).second)
      detail::LogStaleId(holderKey, id, T::kKindName, first ? first->itemId : std::string());
    return first;
  }

  // The records of one catalogue file (public for tools and tests that read other files).
  static std::vector<Ptr> ReadRecords(std::string_view resourcePath) {
    std::vector<Ptr> records;
    const std::optional<nlohmann::json> array = detail::LoadRecordArray(resourcePath);
    if (!array) return records;
    size_t skipped = 0;
    for (size_t i = 0; i < array->size(); ++i) {
      const nlohmann::json& entry = (*array)[i];
      ItemRecordReader reader(entry, eng::JsonItemPath("records", i));
      auto record = std::make_shared<T>();
      reader.ReadBase(*record);
      record->ReadFields(reader);
      if (!reader.Ok()) {
        detail::LogSkipped(resourcePath, i, entry, reader.Error());
        ++skipped;
        continue;
      }
      if (auto unknown = reader.UnknownKeys(); !unknown.empty())
        detail::LogUnknownFields(resourcePath, record->itemId, unknown);
      for (const Ptr& earlier : records)
        if (earlier->itemId == record->itemId) {
          detail::LogDuplicate(resourcePath, record->itemId);
          break;
        }
      records.push_back(std::move(record));
    }
    detail::LogLoaded(resourcePath, records.size(), skipped);
    return records;
  }

 private:
  static std::set<std::string, std::less<>>& StaleIdsReported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
  }
};

}  // namespace nDataConfig::nItemConfig
