/*
 * Builds the link to the store page from one set of settings held for the whole process and hands
 * it to the platform's URL opener. Current() fills the held optional from the asset when it is
 * empty, Set() fills it directly and Reset() empties it. Opening goes through StorePageAddress(),
 * which checks both settings on each call and answers an empty text on failure. Defaults taken
 * after a failed read are held too, so the asset is not tried again until Reset().
 */
#include "framework/utilities/StoreLink.h"

#include <algorithm>
#include <optional>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/Services.h"

namespace Vantor {

namespace {

std::optional<StoreSettings>& Loaded() {
  static std::optional<StoreSettings> settings;
  return settings;
}

StoreSettings ReadAsset() {
  StoreSettings settings;
  const auto json = eng::Resources::LoadJson(StoreSettings::kAssetName);
  if (!json) {
    eng::Log::Error(std::string("Store settings asset ") + StoreSettings::kAssetName + " is missing or unreadable; no store page");
    return settings;
  }
  const eng::JsonReader root(*json);
  // Fields go into a copy, so a fault in packageId returns the untouched defaults even when
  // pageAddress was read before it.
  StoreSettings read = settings;
  if (root.ExpectObject()) {
    root.Read("pageAddress", read.pageAddress);
    root.Read("packageId", read.packageId);
  }
  if (!root.Ok()) {
    eng::Log::Error(std::string("Store settings asset ") + StoreSettings::kAssetName + ": " + root.Error());
    return settings;
  }
  return read;
}

// Refuses empty parts (".a", "a.", "a..b") but accepts a single part without a dot, such as
// "game". The explicit ranges keep the answer independent of the locale.
bool IsPackageId(const std::string& id) {
  if (id.empty() || id.front() == '.' || id.back() == '.' || id.find("..") != std::string::npos) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
  });
}

}  // namespace

// The reference points into the held optional: Set() changes what it shows and Reset() ends its
// life, so don't keep it across either.
const StoreSettings& StoreSettings::Current() {
  auto& settings = Loaded();
  if (!settings) settings = ReadAsset();
  return *settings;
}

void StoreSettings::Set(StoreSettings settings) { Loaded() = std::move(settings); }
void StoreSettings::Reset() { Loaded().reset(); }

namespace C {

std::string StorePageAddress() {
  const StoreSettings& settings = StoreSettings::Current();
  if (settings.pageAddress.empty()) {
    eng::Log::Error("Store page address is not set");
    return {};
  }
  if (!IsPackageId(settings.packageId)) {
    eng::Log::Error("Store package identifier is not valid: \"" + settings.packageId + "\"");
    return {};
  }
  const char joint = settings.pageAddress.find('?') == std::string::npos ? '?' : '&';
  return settings.pageAddress + joint + "id=" + settings.packageId;
}

bool GotoStore() {
  const std::string address = StorePageAddress();
  if (address.empty()) return false;
  auto urls = platform::Services::Current().urls;
  return urls->Open(address);
}

}  // namespace C

}  // namespace Vantor
