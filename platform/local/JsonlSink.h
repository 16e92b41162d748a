#pragma once
// A file of one JSON object per line in the data folder, kept under a size limit: before a line
// would take the file past the limit, the file becomes "<name>.1" (replacing the older one) and a
// new file starts, so at most the limit plus one previous file stay on disk.
//
// The file stays open between lines and each line is flushed as it is written, so a kill loses
// at most the line being written. It is opened again when the data folder changes and after a
// rotation, or when the file was removed or rotated by another writer.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {

class JsonlSink {
 public:
  JsonlSink(std::string fileName, std::uintmax_t limitBytes);

  // Appends `line` and a newline. False (with one logged warning per fault streak) when the
  // file cannot be written; the caller's record is then lost, as it would be offline.
  bool Append(const std::string& line);

  // Lets go of the open file, so it can be replaced; the next Append opens it again.
  void Close();

  // Where the lines go: the data folder as it is now, so a test's folder counts.
  std::filesystem::path Path() const;
  std::filesystem::path PreviousPath() const;
  std::uintmax_t LimitBytes() const { return limitBytes_; }

 private:
  bool OpenAt(const std::filesystem::path& path);
  void OpenIfMoved(const std::filesystem::path& path);
  void RotateIfFull(std::uintmax_t adding);

  std::string fileName_;
  std::uintmax_t limitBytes_;
  std::ofstream out_;
  std::filesystem::path openPath_;  // empty while closed
  std::uintmax_t openDevice_ = 0;   // the open file's identity on disk
  std::uintmax_t openInode_ = 0;
  std::uintmax_t knownSize_ = 0;    // bytes in the open file when last looked at, and since written
  bool failing_ = false;
};

}  // namespace platform
