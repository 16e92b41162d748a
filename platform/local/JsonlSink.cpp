#include "platform/local/JsonlSink.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace platform {

namespace fs = std::filesystem;

JsonlSink::JsonlSink(std::string fileName, std::uintmax_t limitBytes)
    : fileName_(std::move(fileName)), limitBytes_(limitBytes) {}

fs::path JsonlSink::Path() const { return eng::Paths::DataDir() / fileName_; }

fs::path JsonlSink::PreviousPath() const { return eng::Paths::DataDir() / (fileName_ + ".1"); }

void JsonlSink::RotateIfFull(const fs::path& path, std::uintmax_t adding) const {
  std::error_code fault;
  const std::uintmax_t size = fs::file_size(path, fault);
  // An empty file stays even when one line alone is over the limit: the line is still kept.
  if (fault || size == 0 || size + adding <= limitBytes_) return;
  fs::rename(path, PreviousPath(), fault);
  if (fault) eng::Log::Warning(fileName_ + ": cannot keep the previous file (" + fault.message() + "); starting over");
  if (fault) fs::remove(path, fault);
}

bool JsonlSink::Append(const std::string& line) {
  const fs::path path = Path();
  std::error_code fault;
  fs::create_directories(path.parent_path(), fault);
  RotateIfFull(path, line.size() + 1);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (out) out << line << '\n';
  const bool written = out.good();
  if (!written && !failing_) eng::Log::Warning(fileName_ + ": cannot be written at " + path.string() + "; records are lost");
  failing_ = !written;
  return written;
}

}  // namespace platform
