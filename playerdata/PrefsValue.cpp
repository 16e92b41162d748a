#include "playerdata/PrefsValue.h"

namespace lib::tarn::PersistentDataObject::detail {

namespace {
const char* KindName(eng::SettingKind kind) {
  switch (kind) {
    case eng::SettingKind::Int: return "a native integer";
    case eng::SettingKind::Float: return "a native float";
    case eng::SettingKind::String: return "JSON text";
    case eng::SettingKind::None: break;
  }
  return "nothing";
}
}  // namespace

void WarnUnreadable(std::string_view key, const char* typeName) {
  eng::Log::Warning("Could not deserialize the stored text of key \"" + std::string(key) + "\" to " + typeName +
                    ": using the default value");
}

void WarnIfOtherKind(std::string_view key, eng::SettingKind expected) {
  const eng::SettingKind found = eng::Settings::KindOf(key);
  if (found == eng::SettingKind::None || found == expected) return;
  eng::Log::Warning("Key \"" + std::string(key) + "\" holds " + KindName(found) + " where " + KindName(expected) +
                    " was expected: using the default value");
}

}  // namespace lib::tarn::PersistentDataObject::detail
