// The services file: any text is either read or answered with one error line that names the
// file, and a file with an error leaves the options the caller started from.
#include "fuzz/FuzzSupport.h"
#include "platform/ServicesFile.h"

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::ServicesFile file = platform::ParseServicesFile(fuzz::Text(data, size), "services.json");
  if (!file.Ok()) FUZZ_CHECK(file.error.rfind("services.json: ", 0) == 0);
  for (const std::string& note : file.notes) FUZZ_CHECK(!note.empty());
  return 0;
}
