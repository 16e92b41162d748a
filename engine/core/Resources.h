#pragma once
// Text assets shipped with the game, addressed by resource path: a path relative to the asset
// folder, without extension ("data/mapdata"). A lookup tries path + ".json", path + ".txt" and
// then the bare path. Every failure is logged with the resource path and answered with nullopt.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Resources {
 public:
  // The file a resource path names, if it exists. Paths that could leave the asset folder
  // (absolute, drive-qualified, or with a ".." part) are refused with a logged error.
  static std::optional<std::filesystem::path> Find(std::string_view resourcePath);
  static bool Exists(std::string_view resourcePath);

  static std::optional<std::string> LoadText(std::string_view resourcePath);
  // Read with the checked reader (engine/core/JsonRead.h): a fault is logged naming where it is.
  static std::optional<nlohmann::json> LoadJson(std::string_view resourcePath);

  // Whether a resource path stays inside the asset folder (no logging).
  static bool IsSafePath(std::string_view resourcePath);
};

}  // namespace eng
