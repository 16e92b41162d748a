#pragma once
// The binary store as the host's store for the first-open moment (App::SetDataStore): the host
// asks it to start once it exists, then reads and writes the moment through it.
#include "framework/host/AppDataStore.h"

namespace Vantor {

class BinaryAppStore final : public AppDataStore {
 public:
  void Init() override;
  bool HasKey(std::string_view key) const override;
  std::optional<eng::DateTime> LoadDateTime(std::string_view key) const override;
  void SaveDateTime(std::string_view key, const eng::DateTime& value) override;
};

}  // namespace Vantor
