#pragma once
// Where tests write the pictures they take for a look: a folder next to the test data
// (build/test-data/<name>), or the system's temporary folder when run outside ctest.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

inline std::filesystem::path CaptureFolder(const std::string& name = "captures") {
  const char* data = std::getenv("TUBESORT_DATA_DIR");
  auto dir = data ? std::filesystem::path(data).parent_path() / name : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace test
