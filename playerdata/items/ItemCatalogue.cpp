/*
 * Holds the parts of the catalogue that need no template: fetching the records array of a file,
 * wording the log lines and connecting the four catalogues to the first-run set-up. A catalogue's
 * Load reads its file through LoadRecordArray, reports skipped, duplicate and odd records through
 * the Log functions as it goes, and then installs the source. A file that cannot be read ends in
 * an empty catalogue, not in a failure the caller has to handle.
 */
#include "playerdata/items/ItemCatalogue.h"

#include "engine/core/Resources.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/FirstItems.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"

namespace nDataConfig::nItemConfig {
namespace detail {

std::optional<nlohmann::json> LoadRecordArray(std::string_view resourcePath) {
  std::optional<nlohmann::json> json = eng::Resources::LoadJson(resourcePath);
  if (!json) {
    eng::Log::Error("Item catalogue " + std::string(resourcePath) + " could not be read: it stays empty");
    return std::nullopt;
  }
  const eng::JsonReader records = eng::JsonReader(*json).Field("records");
  if (!records.ExpectArray()) {
    eng::Log::Error("Item catalogue " + std::string(resourcePath) + " is malformed: " + records.Error() +
                    "; it stays empty");
    return std::nullopt;
  }
  // The member is known to exist after ExpectArray, so operator[] finds it and adds nothing.
  // Moving it out of the local document spares a copy of the records.
  return std::move((*json)["records"]);
}

void LogSkipped(std::string_view resourcePath, size_t index, const nlohmann::json& record, const std::string& reason) {
  std::string name;
  // A skipped record may be anything, even a bare number, so the id is added only when it can be
  // read as a string; otherwise the index alone identifies the record.
  if (record.is_object())
    if (auto it = record.find("itemId"); it != record.end() && it->is_string()) name = " \"" + it->get<std::string>() + "\"";
  eng::Log::Warning("Skipped item record " + std::to_string(index) + name + " of " + std::string(resourcePath) + ": " +
                    reason);
}

void LogUnknownFields(std::string_view resourcePath, const std::string& itemId, const std::vector<std::string>& keys) {
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
  eng::Log::Warning("Item \"" + itemId + "\" of " + std::string(resourcePath) + " has unknown fields " + list +
                    ": ignored");
}

void LogDuplicate(std::string_view resourcePath, const std::string& itemId) {
  eng::Log::Warning("Item id \"" + itemId + "\" appears more than once in " + std::string(resourcePath) +
                    ": the first record is the one used");
}

void LogLoaded(std::string_view resourcePath, size_t loaded, size_t skipped) {
  if (loaded == 0) {
    eng::Log::Error("Item catalogue " + std::string(resourcePath) + " has no usable record");
    return;
  }
  eng::Log::Info("Loaded " + std::to_string(loaded) + " items from " + std::string(resourcePath) +
                 (skipped ? " (" + std::to_string(skipped) + " skipped)" : std::string()));
}

void LogStaleId(std::string_view holderKey, std::string_view id, std::string_view kind, const std::string& firstId) {
  // An empty firstId can stand for an empty catalogue because RequiredString refuses an empty
  // itemId, so no loaded record has one.
  if (firstId.empty()) {
    eng::Log::Error(std::string(holderKey) + " \"" + std::string(id) + "\" names no " + std::string(kind) +
                    " item and the catalogue is empty");
    return;
  }
  eng::Log::Warning(std::string(holderKey) + " \"" + std::string(id) + "\" names no " + std::string(kind) +
                    " item: using the first one, \"" + firstId + "\"");
}

}  // namespace detail

void InstallFirstItemSource() {
  // The raw pointer handed out does not keep the record alive; it relies on the catalogue's own
  // shared pointer, which a later Load of that kind replaces.
  SetFirstItemSource([](eItemType type) -> const BaseItemConfig* {
    switch (type) {
      case eItemType::Ball: return BallConfig::First().get();
      case eItemType::Tube: return TubeConfig::First().get();
      case eItemType::Theme: return ThemeConfig::First().get();
      case eItemType::Lid: return LidConfig::First().get();
      case eItemType::None: break;
    }
    return nullptr;
  });
}

}  // namespace nDataConfig::nItemConfig
