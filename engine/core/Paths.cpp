/*
 * Works out the data and asset folders afresh on each call instead of caching them. An override
 * held in the shared state wins, then environment variables, then a default, so a changed override
 * takes effect at the next call. The mutex covers just the two overrides; environment and disk
 * lookups run outside it.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

struct PathState {
  std::mutex mutex;  // web workers and tools may ask for paths from other threads
  fs::path dataDirOverride;
  fs::path assetDirOverride;
};

PathState& State() {
  static PathState state;
  return state;
}

fs::path FromEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // A variable set to an empty string counts as unset, so the caller moves on to its next choice.
  return (value && *value) ? fs::path(value) : fs::path();
}

fs::path DefaultDataDir() {
  const AppIdentity app = AppIdentity::Current();
  if (fs::path dir = FromEnvironment(app.EnvName("DATA_DIR")); !dir.empty()) return dir;
  if (fs::path xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / app.dataFolderName;
  if (fs::path home = FromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / app.dataFolderName;
  // No home folder (a bare service account): keep the data beside the working folder.
  return fs::current_path() / (app.dataFolderName + "-data");
}

void EnsureFolder(const fs::path& dir) {
  std::error_code error;
  // The error_code form reports failure without throwing, and a folder that already exists is no
  // error.
  fs::create_directories(dir, error);
  if (error) Log::Error("Cannot create data folder " + dir.string() + ": " + error.message());
}

fs::path BuildAssetDir() {
#ifdef ENG_BUILD_ASSET_DIR
  return fs::path(ENG_BUILD_ASSET_DIR);
#else
  return {};
#endif
}

}  // namespace

fs::path Paths::DataDir() {
  fs::path dir;
  {
    std::lock_guard lock(State().mutex);
    dir = State().dataDirOverride;
  }
  if (dir.empty()) dir = DefaultDataDir();
  EnsureFolder(dir);
  return dir;
}

void Paths::SetDataDir(const fs::path& dir) {
  std::lock_guard lock(State().mutex);
  State().dataDirOverride = dir;
}

fs::path Paths::AssetDir() {
  {
    std::lock_guard lock(State().mutex);
    // The returned copy is made before the lock is released.
    if (!State().assetDirOverride.empty()) return State().assetDirOverride;
  }
  if (fs::path dir = FromEnvironment(AppIdentity::Current().EnvName("ASSETS")); !dir.empty()) return dir;
  // The build folder's copy serves a developer; a moved or installed game has it next to itself.
  std::error_code error;
  // A build folder that is gone or cannot be examined gives false here instead of throwing.
  if (fs::path dir = BuildAssetDir(); !dir.empty() && fs::is_directory(dir, error)) return dir;
  return ExecutableDir() / "assets";
}

void Paths::SetAssetDir(const fs::path& dir) {
  std::lock_guard lock(State().mutex);
  State().assetDirOverride = dir;
}

fs::path Paths::ExecutableDir() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  // When the link cannot be read the result is empty, and AssetDir then yields the relative path
  // "assets".
  return error ? fs::path() : exe.parent_path();
}

fs::path Paths::DamagedFileName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.string() + ".damaged-" + stamp;
  fs::path target = base;
  std::error_code ignored;
  // On an error exists answers false, which also ends the loop.
  for (int n = 2; fs::exists(target, ignored); ++n) target = base + "-" + std::to_string(n);
  return target;
}

}  // namespace eng
