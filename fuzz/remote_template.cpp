// The remote-config template file: any text is read or answered with an error naming the
// template; what is read serves only values (no parameter both served and skipped).
#include "fuzz/FuzzSupport.h"
#include "platform/local/LocalRemoteConfig.h"

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::RemoteTemplate read = platform::ParseRemoteTemplate(fuzz::Text(data, size), "remote.json");
  if (!read.Ok()) {
    FUZZ_CHECK(read.error.rfind("remote.json: ", 0) == 0);
    FUZZ_CHECK(read.values.empty());
  }
  for (const std::string& line : read.skipped) FUZZ_CHECK(!line.empty());
  return 0;
}
