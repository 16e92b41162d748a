#pragma once
// What the host needs of the framework's binary data store: start it, and keep one date-time
// value (the first-open moment). The store itself lives in its own library; the program installs
// an adapter to it with App::SetDataStore before App::Init. Until then the host keeps the value
// in memory for the life of the process.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace Vantor {

class AppDataStore {
 public:
  virtual ~AppDataStore() = default;
  // Loads the store and starts its saving; App::Init calls it once, after the host exists.
  virtual void Init() = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Nullopt when the key is absent or its value does not read as a date-time.
  virtual std::optional<eng::DateTime> LoadDateTime(std::string_view key) const = 0;
  virtual void SaveDateTime(std::string_view key, const eng::DateTime& value) = 0;
};

class MemoryDataStore final : public AppDataStore {
 public:
  void Init() override {}
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  std::optional<eng::DateTime> LoadDateTime(std::string_view key) const override {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  void SaveDateTime(std::string_view key, const eng::DateTime& value) override { values_[std::string(key)] = value; }

 private:
  std::map<std::string, eng::DateTime, std::less<>> values_;
};

}  // namespace Vantor
