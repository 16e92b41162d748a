// The price-floor configuration text: read or answered with the field at fault, and a read
// configuration answers an entry for any country.
#include "fuzz/FuzzSupport.h"
#include "monetization/scripts/SuperAdsData.h"

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Vantor::Monetization;
  const SuperAdDataRead read = ParseSuperAdData(fuzz::Text(data, size));
  if (!read.data) {
    FUZZ_CHECK(!read.error.empty());
    return 0;
  }
  FUZZ_CHECK(read.error.empty());
  read.data->GetMyScriptData("vn");
  read.data->GetMyScriptData("");
  return 0;
}
