// Level records, stage files and map files: any text either parses or answers an error, and
// whatever parses writes back to text that parses to the same value.
#include "fuzz/FuzzSupport.h"
#include "levels/format/LevelFormat.h"

namespace {

template <class T, class Parse, class Write>
void CheckRoundTrip(std::string_view text, Parse parse, Write write) {
  auto parsed = parse(text, "fuzz");
  if (!parsed) {
    FUZZ_CHECK(!parsed.error.empty());
    return;
  }
  const std::string written = write(*parsed.value);
  auto again = parse(written, "fuzz");
  FUZZ_CHECK(again.value.has_value());
  FUZZ_CHECK(*again.value == *parsed.value);
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nDataConfig;
  const std::string_view text = fuzz::Text(data, size);
  CheckRoundTrip<LevelData>(text, ParseLevelData, WriteLevelData);
  CheckRoundTrip<StageData>(text, ParseStageData, WriteStageData);
  CheckRoundTrip<MapData>(text, ParseMapData, WriteMapData);
  CheckRoundTrip<StageLevelsData>(text, ParseStageLevelsData, WriteStageLevelsData);
  if (auto level = ParseLevelData(text)) BoardFault(*level.value);
  return 0;
}
