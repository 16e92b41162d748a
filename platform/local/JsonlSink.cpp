#include "platform/local/JsonlSink.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace platform {

namespace fs = std::filesystem;

JsonlSink::JsonlSink(std::string fileName, std::uintmax_t limitBytes)
    : fileName_(std::move(fileName)), limitBytes_(limitBytes) {}

fs::path JsonlSink::Path() const { return eng::Paths::DataDir() / fileName_; }

fs::path JsonlSink::PreviousPath() const { return openPath_.empty() ? Path().concat(".1") : fs::path(openPath_).concat(".1"); }

void JsonlSink::Close() {
  out_.close();
  out_.clear();
  openPath_.clear();
  openSize_ = 0;
}

bool JsonlSink::OpenAt(const fs::path& path) {
  Close();
  std::error_code fault;
  fs::create_directories(path.parent_path(), fault);
  out_.open(path, std::ios::binary | std::ios::app);
  if (!out_) return false;
  const std::uintmax_t size = fs::file_size(path, fault);
  openSize_ = fault ? 0 : size;
  openPath_ = path;
  return true;
}

void JsonlSink::RotateIfFull(std::uintmax_t adding) {
  // An empty file stays even when one line alone is over the limit: the line is still kept.
  if (openSize_ == 0 || openSize_ + adding <= limitBytes_) return;
  const fs::path path = openPath_;
  const fs::path previous = PreviousPath();
  Close();
  std::error_code fault;
  fs::rename(path, previous, fault);
  if (fault) eng::Log::Warning(fileName_ + ": cannot keep the previous file (" + fault.message() + "); starting over");
  if (fault) fs::remove(path, fault);
  OpenAt(path);
}

bool JsonlSink::Append(const std::string& line) {
  const fs::path path = Path();
  if (path != openPath_) OpenAt(path);
  if (!openPath_.empty()) RotateIfFull(line.size() + 1);
  bool written = false;
  if (!openPath_.empty()) {
    out_ << line << '\n';
    out_.flush();  // a kill loses at most the line being written
    written = out_.good();
  }
  if (written) openSize_ += line.size() + 1;
  if (!written) Close();  // the next line tries the file afresh
  if (!written && !failing_) eng::Log::Warning(fileName_ + ": cannot be written at " + path.string() + "; records are lost");
  failing_ = !written;
  return written;
}

}  // namespace platform
