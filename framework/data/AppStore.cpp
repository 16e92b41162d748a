/*
 * Forwards the host's store calls to the static Data store and holds no state itself; a saved
 * moment reaches the file only with Data's next full save.
 */
#include "framework/data/AppStore.h"

#include "framework/data/Data.h"

namespace Vantor {

void BinaryAppStore::Init() { Data::Init(); }

bool BinaryAppStore::HasKey(std::string_view key) const { return Data::HasKey(key); }

std::optional<eng::DateTime> BinaryAppStore::LoadDateTime(std::string_view key) const {
  eng::DateTime value;
  if (!Data::TryLoad(key, value)) return std::nullopt;
  return value;
}

void BinaryAppStore::SaveDateTime(std::string_view key, const eng::DateTime& value) { Data::Save(key, value); }

}  // namespace Vantor
