#include "platform/local/JsonlSink.h"

#include <optional>
#include <system_error>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace platform {

namespace fs = std::filesystem;

JsonlSink::JsonlSink(std::string fileName, std::uintmax_t limitBytes)
    : fileName_(std::move(fileName)), limitBytes_(limitBytes) {}

fs::path JsonlSink::Path() const { return eng::Paths::DataDir() / fileName_; }

fs::path JsonlSink::PreviousPath() const { return eng::Paths::DataDir() / (fileName_ + ".1"); }

void JsonlSink::Close() {
  out_.close();
  out_.clear();
  openPath_.clear();
  knownSize_ = 0;
}

namespace {

// What tells one file from another at the same path: a file renamed away and made again, or
// removed, has another identity (or none).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::uintmax_t size = 0;
};

std::optional<FileIdentity> IdentityOf(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino, std::uintmax_t(status.st_size)};
}

}  // namespace

bool JsonlSink::OpenAt(const fs::path& path) {
  Close();
  std::error_code fault;
  fs::create_directories(path.parent_path(), fault);
  out_.open(path, std::ios::binary | std::ios::app);
  const auto identity = IdentityOf(path);
  if (!out_ || !identity) {
    Close();
    return false;
  }
  openPath_ = path;
  openDevice_ = identity->device;
  openInode_ = identity->inode;
  knownSize_ = identity->size;
  return true;
}

void JsonlSink::RotateIfFull(std::uintmax_t adding) {
  // An empty file stays even when one line alone is over the limit: the line is still kept.
  if (knownSize_ == 0 || knownSize_ + adding <= limitBytes_) return;
  const fs::path path = openPath_;
  const fs::path previous = PreviousPath();
  Close();
  std::error_code fault;
  fs::rename(path, previous, fault);
  if (fault) eng::Log::Warning(fileName_ + ": cannot keep the previous file (" + fault.message() + "); starting over");
  if (fault) fs::remove(path, fault);
  OpenAt(path);
}

void JsonlSink::OpenIfMoved(const fs::path& path) {
  // Another writer of the same file (a second stand-in) may have rotated it, or someone removed
  // it: the open stream would then write to a file no longer at `path`.
  const auto identity = path == openPath_ ? IdentityOf(path) : std::nullopt;
  if (!identity || identity->device != openDevice_ || identity->inode != openInode_) {
    OpenAt(path);
    return;
  }
  knownSize_ = identity->size;  // other writers' lines count towards the limit too
}

bool JsonlSink::Append(const std::string& line) {
  const fs::path path = Path();
  OpenIfMoved(path);
  if (!openPath_.empty()) RotateIfFull(line.size() + 1);
  bool written = false;
  if (!openPath_.empty()) {
    out_ << line << '\n';
    out_.flush();  // a kill loses at most the line being written
    written = out_.good();
  }
  if (written) knownSize_ += line.size() + 1;
  if (!written) Close();  // the next line tries the file afresh
  if (!written && !failing_) eng::Log::Warning(fileName_ + ": cannot be written at " + path.string() + "; records are lost");
  failing_ = !written;
  return written;
}

}  // namespace platform
