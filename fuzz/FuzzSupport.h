#pragma once
// Shared by the fuzz programs: a quiet log (readers log every fault they find, which would
// flood the console and slow the run) and a check that stops the run with a readable reason
// when a reader breaks its own promise, so libFuzzer keeps the input as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

inline void QuietLog() {
  eng::Log::SetConsoleEnabled(false);
  eng::Log::SetInfoEnabled(false);
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
  std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own under the system's temporary folder, for readers that only
// read files (the asset folder, a data folder). Left behind on purpose: libFuzzer ends the
// process without running destructors.
inline std::filesystem::path ScratchDir(std::string_view name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tubesort-fuzz-" + std::string(name) + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
  do { \
    if (!(condition)) ::fuzz::Fail(#condition, __FILE__, __LINE__); \
  } while (0)

// Silences the log once, before the first input.
#define FUZZ_QUIET_LOG() \
  extern "C" int LLVMFuzzerInitialize(int*, char***) { \
    ::fuzz::QuietLog(); \
    return 0; \
  }
