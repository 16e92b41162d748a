/*
 * Makes a uniquely named folder, creates files and subfolders below it and deletes the whole tree
 * on destruction; an empty path_ means there is nothing to delete.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace test {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return;
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the final name into the pattern itself, so it is copied only after success.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error code overload reports a failed removal without throwing from the destructor.
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

fs::path TempFolder::Write(const fs::path& relative, const std::string& content) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

fs::path TempFolder::Folder(const fs::path& relative) const {
  const fs::path folder = path_ / relative;
  fs::create_directories(folder);
  return folder;
}

}  // namespace test
