#pragma once
// What a process started at this moment would read from the data folder's settings file: a
// second connection to the file, beside the game's own, that sees only what has been committed.
// A test looks through it in the middle of a change (from a listener the change raises) to tell
// what a kill at that moment would leave. Open it before the change starts.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Settings.h"

namespace test {

class StoreOnDisk {
 public:
  explicit StoreOnDisk(const std::filesystem::path& dataFolder)
      : store_(dataFolder / eng::SettingsStore::kFileName) {}

  // The JSON text stored under `key`, or "absent".
  std::string Text(std::string_view key) { return store_.FindString(key).value_or("absent"); }

 private:
  eng::SettingsStore store_;
};

}  // namespace test
