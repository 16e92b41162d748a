#pragma once
// A fresh folder of its own under the system temp folder, removed with everything in it when the
// object goes. Tests that write files (settings stores, captures, asset folders) work in one, so
// parallel runs and leftovers of a crashed run never meet.
#include <filesystem>
#include <string>

namespace test {

class TempFolder {
 public:
  // The folder is named `<prefix>-XXXXXX`; Path() is empty when it could not be made.
  explicit TempFolder(const std::string& prefix = "tubesort-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  // Writes `content` to the file at `relative`, creating its folders; the file's full path.
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& content) const;
  // The folder at `relative`, created with its parents.
  std::filesystem::path Folder(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace test
