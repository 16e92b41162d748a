#pragma once
// For the fuzz programs over asset files: replacing a file quickly, reading a settings asset
// (Vantor::ScriptableSettings) from a given text, and telling whether a fault names a field first.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

// Writes `bytes` as a new file in place of `path`. Truncating a file with data in it would make
// the file system write it out to the disk when it is closed, a hundred times slower.
inline void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  WriteFile(path, bytes);
}

// Reads the settings class T afresh from `text` as its asset file in the asset folder `dir`;
// answers the fault the read logged, as the log line gives it, or the empty text.
template <class T>
std::string ReadSettingsAsset(const std::filesystem::path& dir, std::string_view text) {
  ReplaceFile(dir / (T::AssetPath() + ".json"), text);
  T::Unload();
  const eng::LogCapture log;
  T::Instance();
  const std::string prefix = "Settings asset " + T::AssetPath() + " is malformed: ";
  constexpr std::string_view kSuffix = "; using its defaults";
  for (const eng::LogRecord& record : log.Records()) {
    if (record.level != eng::LogLevel::Error) continue;
    const std::string& line = record.message;
    FUZZ_CHECK(line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + kSuffix.size() &&
               line.compare(line.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0);
    return line.substr(prefix.size(), line.size() - prefix.size() - kSuffix.size());
  }
  return {};
}

// Whether `fault` starts with the path of one of `fields` ("targetFrameRate: ...",
// "admobDevicesTest[1]: ...", "value.x: ...").
inline bool NamesField(std::string_view fault, std::initializer_list<std::string_view> fields) {
  for (std::string_view field : fields) {
    if (fault.size() <= field.size() || fault.substr(0, field.size()) != field) continue;
    const char next = fault[field.size()];
    if (next == ':' || next == '.' || next == '[') return true;
  }
  return false;
}

}  // namespace fuzz
