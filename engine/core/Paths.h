#pragma once
// Where the program keeps its files: the per-user data folder (settings, saves, captures) and
// the folder of shipped content (assets). Variable and folder names come from the AppIdentity
// (PREFIX below is its environment prefix, <folder> its data folder name).
#include <filesystem>

namespace eng {

class Paths {
 public:
  // The per-user data folder, created on first use. In order of precedence: the folder given to
  // SetDataDir (a --data-dir flag), $PREFIX_DATA_DIR, $XDG_DATA_HOME/<folder>,
  // ~/.local/share/<folder>. When the folder cannot be created the failure is logged and the
  // path is still returned, so callers get a clear error from the file they then open.
  static std::filesystem::path DataDir();
  // Replaces the data folder for the rest of the process; an empty path restores the default.
  static void SetDataDir(const std::filesystem::path& dir);

  // The folder of shipped content: $PREFIX_ASSETS, else the folder the build copies the
  // assets to, else assets/ next to the executable.
  static std::filesystem::path AssetDir();
  // Replaces the asset folder (tools, tests); an empty path restores the default.
  static void SetAssetDir(const std::filesystem::path& dir);

  // The folder of the running executable (empty when it cannot be told).
  static std::filesystem::path ExecutableDir();

  // Where a damaged file is kept once moved aside: "<file>.damaged-<local time>", with "-2",
  // "-3", ... added while that name is taken. Nothing is renamed here.
  static std::filesystem::path DamagedFileName(const std::filesystem::path& file);
};

}  // namespace eng
