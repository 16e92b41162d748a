#pragma once
// A file of one JSON object per line in the data folder, kept under a size limit: before a line
// would take the file past the limit, the file becomes "<name>.1" (replacing the older one) and a
// new file starts, so at most the limit plus one previous file stay on disk.
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class JsonlSink {
 public:
  JsonlSink(std::string fileName, std::uintmax_t limitBytes);

  // Appends `line` and a newline. False (with one logged warning per fault streak) when the
  // file cannot be written; the caller's record is then lost, as it would be offline.
  bool Append(const std::string& line);

  // Where the lines go: the data folder as it is now, so a test's folder counts.
  std::filesystem::path Path() const;
  std::filesystem::path PreviousPath() const;
  std::uintmax_t LimitBytes() const { return limitBytes_; }

 private:
  void RotateIfFull(const std::filesystem::path& path, std::uintmax_t adding) const;

  std::string fileName_;
  std::uintmax_t limitBytes_;
  bool failing_ = false;
};

}  // namespace platform
