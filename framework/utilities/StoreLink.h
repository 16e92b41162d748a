#pragma once
// The game's page in the store app. Where that page lives is build data, not code: the settings
// asset "StoreSettings" (assets/StoreSettings.json) names the store's details link and the
// game's package identifier:
//
//   {"pageAddress": "<the store app's details link, without a query>", "packageId": "com.example.tubesort"}
//
// The page opened is pageAddress + "?id=" + packageId ("&id=" when the address has a query
// already). A missing or malformed asset is a logged error naming it, and the defaults below
// are used: no address, so the store page cannot be opened (logged) until one is set.
// Main thread.
#include <string>

namespace Vantor {

struct StoreSettings {
  static constexpr const char* kAssetName = "StoreSettings";
  static constexpr const char* kPlaceholderPackageId = "com.example.tubesort";

  std::string pageAddress;
  std::string packageId = kPlaceholderPackageId;

  // The settings in use: read from the asset on first use, then kept.
  static const StoreSettings& Current();
  // Replaces the settings in use (start-up code that knows better, tests).
  static void Set(StoreSettings settings);
  // Forgets them: the next Current() reads the asset again.
  static void Reset();
};

namespace C {

// The address of the game's store page; empty (with a logged error) when the settings do not
// give one, or give a package identifier that is not letters, digits, "_" and "." separated
// parts.
std::string StorePageAddress();
// Opens the game's store page through the platform's URL opener. False when there is no
// address or the opener refused it.
bool GotoStore();

}  // namespace C

}  // namespace Vantor
