/*
 * Builds the warnings logged when a stored entry cannot be used as it stands. The reports of
 * unparsable text and of a wrong kind keep no state, while the range warning remembers the last
 * bad number of each key, because holders check again on every read. None of these functions
 * writes to the store; the holders choose the value to use.
 */
#include "playerdata/PrefsValue.h"

#include <map>
#include <mutex>

namespace lib::tarn::PersistentDataObject::detail {

namespace {
std::string KindName(eng::SettingKind kind) {
  switch (kind) {
    case eng::SettingKind::Int: return "a native integer";
    case eng::SettingKind::Float: return "a native float";
    case eng::SettingKind::String: return "JSON text";
    case eng::SettingKind::None: return "nothing";
  }
  return "a value of unknown kind " + std::to_string(int(kind));  // a damaged or hand-edited file
}
}  // namespace

void WarnUnreadable(std::string_view key, const char* typeName) {
  eng::Log::Warning("Could not deserialize the stored text of key \"" + std::string(key) + "\" to " + typeName +
                    ": using the default value");
}

void WarnIfOtherKind(std::string_view key, eng::SettingKind expected) {
  const eng::SettingKind found = eng::Settings::KindOf(key);
  // An absent key is the normal case of a value still following its default, so it stays silent.
  if (found == eng::SettingKind::None || found == expected) return;
  eng::Log::Warning("Key \"" + std::string(key) + "\" holds " + KindName(found) + " where " + KindName(expected) +
                    " was expected: using the default value");
}

void WarnOutOfRange(std::string_view key, int stored, int min, int max, int used) {
  // Values are read on every use: one line per bad value, not one per frame.
  static std::mutex mutex;
  static std::map<std::string, int, std::less<>> lastWarned;
  {
    std::lock_guard lock(mutex);
    auto it = lastWarned.find(key);
    // Only the latest bad number is kept: reads of -1, -1, 5000, -1 log three lines.
    if (it != lastWarned.end() && it->second == stored) return;
    lastWarned[std::string(key)] = stored;
  }
  eng::Log::Warning("Stored value " + std::to_string(stored) + " of key \"" + std::string(key) + "\" is outside " +
                    std::to_string(min) + ".." + std::to_string(max) + ": using " + std::to_string(used));
}

}  // namespace lib::tarn::PersistentDataObject::detail
