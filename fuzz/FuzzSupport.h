#pragma once
// Shared by the fuzz programs: a quiet log (readers log every fault they find, which would
// flood the console and slow the run) and a check that stops the run with a readable reason
// when a reader breaks its own promise, so libFuzzer keeps the input as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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
