// Tween records as content carries them (an array of records, or one record). Whatever reads
// keeps a usable timing (delay and duration finite and not negative, loops endless or from 1
// on, a known ease, a known kind) and finite values; written back, it reads to the same
// records without a word in the log. Each record also plays a tween of its own progress for
// a few frames: the progress stays finite and a record short enough completes.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TweenRecord.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kFrames = 40;
constexpr float kFrameSeconds = 1.0f / 30;

bool KnownEase(eng::Ease ease) { return eng::EaseFromName(eng::EaseName(ease)) == ease; }
bool KnownKind(eng::TweenKind kind) { return eng::TweenKindFromName(eng::TweenKindName(kind)) == kind; }

bool Finite(const eng::TweenValue& value) {
  for (float v : value.v)
    if (!std::isfinite(v)) return false;
  return true;
}

void CheckUsable(const eng::TweenRecord& record) {
  FUZZ_CHECK(std::isfinite(record.delay) && record.delay >= 0);
  FUZZ_CHECK(std::isfinite(record.duration) && record.duration >= 0);
  FUZZ_CHECK(record.loops == eng::kInfiniteLoops || record.loops >= 1);
  FUZZ_CHECK(record.loopType == eng::LoopType::Restart || record.loopType == eng::LoopType::Yoyo);
  FUZZ_CHECK(KnownEase(record.ease) && KnownKind(record.kind));
  FUZZ_CHECK(Finite(record.to) && (!record.from || Finite(*record.from)));
}

void CheckPlays(const eng::TweenRecord& record) {
  eng::Time::Reset();
  auto& tweens = eng::TweenSystem::Instance();
  tweens.Clear();
  bool completed = false;
  float progress = 0;
  eng::ApplyRecordSettings(tweens.Progress([&](float p) { progress = p; }, record.duration), record)
      .OnComplete([&] { completed = true; });
  for (int frame = 0; frame < kFrames; ++frame) {
    eng::Time::Advance(kFrameSeconds);
    tweens.Update();
    FUZZ_CHECK(std::isfinite(progress));
  }
  // The last frame may end a hair short of its sum in float time, so only records that end a
  // whole frame before it are sure to have completed.
  const double length = double(record.delay) + double(record.duration) * record.loops;
  if (record.loops != eng::kInfiniteLoops && length < (kFrames - 1) * double(kFrameSeconds)) FUZZ_CHECK(completed);
  tweens.Clear();
}

void CheckRoundTrip(const std::vector<eng::TweenRecord>& records) {
  eng::LogCapture log;
  const std::vector<eng::TweenRecord> again = eng::ParseTweenRecords(eng::ToJson(records).dump(), "written");
  FUZZ_CHECK(again == records);
  FUZZ_CHECK(log.Records().empty());
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::vector<eng::TweenRecord> records = eng::ParseTweenRecords(text, "fuzz");
  if (const eng::JsonDocument document = eng::ParseJson(text); document && document.value->is_object())
    if (auto record = eng::TweenRecordFromJson(*document.value, "fuzz")) records.push_back(std::move(*record));
  for (const eng::TweenRecord& record : records) {
    CheckUsable(record);
    CheckPlays(record);
  }
  CheckRoundTrip(records);
  return 0;
}
