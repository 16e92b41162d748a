// The cheat panel's text fields. A whole number it accepts prints back to the same number; a
// level is from 1 on; a grid it accepts lies within its bounds and holds the level's tubes.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "services/cheat/CheatInputs.h"

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nCheat;
  const std::string_view text = fuzz::Text(data, size);
  if (auto number = ReadWholeNumber(text)) FUZZ_CHECK(ReadWholeNumber(std::to_string(*number)) == number);
  if (auto level = ReadLevelNumber(text)) FUZZ_CHECK(*level.value >= 1);
  else FUZZ_CHECK(!level.error.empty());
  constexpr int kMaxBalls = 8, kLevelTubes = 5;
  if (auto grid = ReadTubeGrid(text, kMaxBalls, kLevelTubes)) {
    const TubeGridSize& size3 = *grid.value;
    FUZZ_CHECK(size3.ballsPerTube >= 1 && size3.ballsPerTube <= kMaxBalls);
    FUZZ_CHECK(size3.rows >= 1 && size3.rows <= kMaxGridSide && size3.cols >= 1 && size3.cols <= kMaxGridSide);
    FUZZ_CHECK(size3.rows * size3.cols >= kLevelTubes);
  } else {
    FUZZ_CHECK(!grid.error.empty());
  }
  ReadPath(text);
  for (const char* kind : {"Ball", "Tube"}) SkinIdCandidates(kind, text);
  return 0;
}
