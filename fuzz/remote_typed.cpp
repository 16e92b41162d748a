// Typed reads of a remote value text. Every read is strict: a value it accepts, written back
// as text, reads to the same value; an int is an int64 in range; a bool is only a bool.
#include <cmath>
#include <cstdio>
#include <string>

#include "framework/remote/RemoteConfig.h"
#include "fuzz/FuzzSupport.h"

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Vantor::RemoteConfig::RemoteConfig;
  const std::string_view text = fuzz::Text(data, size);
  if (auto wide = RemoteConfig::ParseInt64(text)) FUZZ_CHECK(RemoteConfig::ParseInt64(std::to_string(*wide)) == wide);
  if (auto narrow = RemoteConfig::ParseInt(text)) {
    FUZZ_CHECK(RemoteConfig::ParseInt64(text) == int64_t(*narrow));
    FUZZ_CHECK(RemoteConfig::ParseInt(std::to_string(*narrow)) == narrow);
  }
  if (auto number = RemoteConfig::ParseDouble(text)) {
    FUZZ_CHECK(std::isfinite(*number));
    char written[64];
    std::snprintf(written, sizeof(written), "%.17g", *number);
    FUZZ_CHECK(RemoteConfig::ParseDouble(written) == number);
  }
  if (auto single = RemoteConfig::ParseFloat(text)) FUZZ_CHECK(std::isfinite(*single));
  if (auto flag = RemoteConfig::ParseBool(text)) FUZZ_CHECK(RemoteConfig::ParseBool(*flag ? "true" : "false") == flag);
  return 0;
}
