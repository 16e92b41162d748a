/*
 * Checks the path from JSON text to tween records, back to JSON, and from a record to a running
 * tween. Reading is strict per record: a faulty one is logged with the place of the fault and left
 * out, while its neighbours are kept. An unknown ease name is milder and only costs the record its
 * chosen curve. Log output is part of the contract here, so the failure tests capture it and match
 * fragments of the messages.
 */
#include "engine/core/TweenRecord.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using eng::TweenKind;
using eng::TweenRecord;
using eng::TweenValue;
using nlohmann::json;

TEST(TweenRecord, ReadsEveryField) {
  const auto records = eng::ParseTweenRecords(R"([
    {"id": "show", "target": "Frame/Title", "kind": "Scale", "from": [0, 0], "to": [1, 1, 1],
     "relative": false, "delay": 0.2, "duration": 0.5, "ease": "OutBack", "loops": 2,
     "loopType": "Yoyo", "active": false, "onComplete": "TitleShown"},
    {"kind": "Fade", "to": 0.5},
    {"kind": "Color", "to": [1, 0, 0]}
  ])", "panel");
  // Has to be an ASSERT, because the lines below index the records and would read past the end of
  // a shorter list.
  ASSERT_EQ(records.size(), 3u);
  const TweenRecord& full = records[0];
  EXPECT_EQ(full.id, "show");
  EXPECT_EQ(full.target, "Frame/Title");
  EXPECT_EQ(full.kind, TweenKind::Scale);
  ASSERT_TRUE(full.from.has_value());
  EXPECT_EQ(full.from->AsVec3(), (eng::Vec3{0, 0, 1}));  // a scale without z keeps z at 1
  EXPECT_EQ(full.to.AsVec3(), (eng::Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(full.delay, 0.2f);
  EXPECT_FLOAT_EQ(full.duration, 0.5f);
  EXPECT_EQ(full.ease, eng::Ease::OutBack);
  EXPECT_EQ(full.loops, 2);
  EXPECT_EQ(full.loopType, eng::LoopType::Yoyo);
  EXPECT_FALSE(full.active);
  EXPECT_EQ(full.onComplete, "TitleShown");

  const TweenRecord& defaults = records[1];
  EXPECT_EQ(defaults.id, "");
  EXPECT_FALSE(defaults.from.has_value());
  EXPECT_FLOAT_EQ(defaults.to.AsFloat(), 0.5f);
  EXPECT_EQ(defaults.delay, 0);
  // A record that gives only its kind and end value runs once for one second, without delay, and
  // is active.
  EXPECT_EQ(defaults.duration, 1);
  EXPECT_EQ(defaults.ease, eng::kDefaultEase);
  EXPECT_EQ(defaults.loops, 1);
  EXPECT_TRUE(defaults.active);

  EXPECT_EQ(records[2].to.AsColor(), (eng::Color{1, 0, 0, 1}));  // alpha defaults to opaque
}

TEST(TweenRecord, WritesWhatItReads) {
  TweenRecord record;
  record.id = "hide";
  record.target = "Panel";
  record.kind = TweenKind::LocalMove;
  record.from = TweenValue::Of(eng::Vec3{0, -200, 0});
  record.to = TweenValue::Of(eng::Vec3{0, 0, 0});
  record.relative = true;
  record.delay = 0.1f;
  record.duration = 0.25f;
  record.ease = eng::Ease::InSine;
  record.loops = -1;
  record.loopType = eng::LoopType::Yoyo;
  record.onComplete = "Hidden";
  // Nearly all fields are set away from the defaults checked above, so one that is dropped on
  // writing or reading makes the comparison fail.
  const json written = eng::ToJson(std::vector<TweenRecord>{record});
  EXPECT_EQ(written[0]["kind"], "LocalMove");
  EXPECT_EQ(written[0]["ease"], "InSine");
  // Going through dump() and parse() sends the values through text, so 0.1f has to survive being
  // printed as a decimal and narrowed back to float.
  const auto back = eng::TweenRecordsFromJson(json::parse(written.dump()));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], record);

  TweenRecord scalar;
  scalar.kind = TweenKind::CameraSize;
  scalar.to = TweenValue::Of(6.5f);
  // A single value is written as a bare number, not as an array of one, and an absent start value
  // leaves its key out instead of writing null.
  EXPECT_TRUE(eng::ToJson(scalar)["to"].is_number());
  EXPECT_FALSE(eng::ToJson(scalar).contains("from"));
  EXPECT_EQ(*eng::TweenRecordFromJson(eng::ToJson(scalar)), scalar);
}

TEST(TweenRecord, BadRecordsAreLoggedAndSkipped) {
  // The logged text is only a fragment, so most cases leave out the prefix; the one with the id
  // "show" spells it out with record and source name.
  struct Case {
    const char* json;
    const char* logged;
  };
  // Messages read "field: problem", with an index for array elements, as in to[1]. Types are not
  // converted: 1 is no boolean and 1.5 no loop count. 1e300 is valid JSON and fits a double but
  // not the float it is meant for.
  const Case cases[] = {
      {R"({"to": 1})", "kind: missing"},
      {R"({"kind": "Wiggle", "to": 1})", "kind: unknown kind \"Wiggle\""},
      {R"({"kind": "Fade"})", "to: missing"},
      {R"({"kind": "Move", "to": 1})", "to: expected an array of 3 numbers, got integer"},
      {R"({"kind": "Move", "to": [1]})", "to: expected 3 numbers, got 1"},
      {R"({"kind": "Fade", "to": "half"})", "to: expected a number or an array of numbers, got string"},
      {R"({"kind": "Move", "to": [1, "a", 0]})", "to[1]: expected a number, got string"},
      {R"({"kind": "Move", "to": [1, 1e300, 0]})", "to[1]: number out of range"},
      {R"({"kind": "Fade", "to": 1, "duration": -1})", "duration: expected a number of 0 or more, got -1"},
      {R"({"kind": "Fade", "to": 1, "duration": 1e300})", "duration: number out of range"},
      {R"({"kind": "Fade", "to": 1, "delay": "soon"})", "delay: expected a number, got string"},
      {R"({"kind": "Fade", "to": 1, "loops": 1.5})", "loops: expected an integer, got number"},
      {R"({"kind": "Fade", "to": 1, "loopType": "PingPong"})", "loopType: expected Restart or Yoyo, got \"PingPong\""},
      {R"({"kind": "Fade", "to": 1, "ease": 3})", "ease: expected a string, got integer"},
      {R"({"id": "show", "kind": "Fade", "to": 1, "active": 1})", "Tween record \"show\" in test: active: expected a boolean, got integer"},
      {R"(42)", "expected an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh capture for each case keeps the error count below from including earlier ones.
    eng::LogCapture log;
    EXPECT_FALSE(eng::TweenRecordFromJson(json::parse(c.json), "test").has_value());
    EXPECT_TRUE(log.ContainsFragment(c.logged));
    // Exactly one error per bad record, so a single mistake does not set off follow-up messages.
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 1u);
  }

  eng::LogCapture log;
  const auto records = eng::ParseTweenRecords(R"([{"kind": "Fade", "to": 1}, {"kind": "Nope", "to": 1}])");
  // The bad second entry does not cost the good first one its place, and the message names it by
  // its index, [1].
  EXPECT_EQ(records.size(), 1u);
  EXPECT_TRUE(log.ContainsFragment("Tween record: [1].kind: unknown kind \"Nope\""));
  EXPECT_TRUE(eng::ParseTweenRecords("[{\"kind\": ").empty());
  EXPECT_TRUE(log.ContainsFragment("malformed JSON"));
  // 1e400 is too large even for a double, yet the message must still point at the record and field
  // instead of calling the text malformed.
  EXPECT_TRUE(eng::ParseTweenRecords(R"([{"kind": "Fade", "to": 1e400}])", "panel").empty());
  EXPECT_TRUE(log.ContainsFragment("Tween records in panel: [0].to: number out of range"));
  log.Clear();
  EXPECT_TRUE(eng::ParseTweenRecords(R"([{"kind": "Fade"}, {"kind": "Fade", "to": "x"}])").empty());
  EXPECT_TRUE(log.ContainsFragment("[1].to: expected a number or an array")) << "each record reports its own fault";
  // A lone record object is not accepted as a list of one.
  EXPECT_TRUE(eng::ParseTweenRecords(R"({"kind": "Fade"})").empty());
  EXPECT_TRUE(log.ContainsFragment("expected an array"));
}

TEST(TweenRecord, UnknownEaseWarnsAndUsesTheDefault) {
  eng::LogCapture log;
  const auto record = eng::TweenRecordFromJson(json::parse(R"({"kind": "Fill", "to": 1, "ease": "Springy"})"));
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->ease, eng::kDefaultEase);
  // A warning, not an error, since the record stays usable; an ease of the wrong type, such as 3
  // in the table above, rejects the record.
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.ContainsFragment("unknown ease \"Springy\""));
}

TEST(TweenRecord, SettingsCarryOverToATween) {
  eng::Time::Reset();
  auto& tweens = eng::TweenSystem::Instance();
  tweens.Clear();
  TweenRecord record;
  record.kind = TweenKind::Float;
  record.to = TweenValue::Of(2.0f);
  record.relative = true;
  record.delay = 0.5f;
  record.duration = 1;
  record.ease = eng::Ease::Linear;
  record.loops = 2;
  float value = 1;
  // End value and duration go to To() directly; the remaining settings come from the record. Being
  // relative, the 2 is added to the starting 1, so a run goes from 1 to 3.
  auto tween = eng::ApplyRecordSettings(
      tweens.To([&] { return value; }, [&](float v) { value = v; }, record.to.AsFloat(), record.duration), record);
  EXPECT_FLOAT_EQ(tween.Delay(), 0.5f);
  for (int i = 0; i < 4; ++i) {  // 0.5 s into the first run, from 1 towards 1 + 2
    eng::Time::Advance(0.25f);
    tweens.Update();
  }
  // Four steps make 1 s; less the 0.5 s delay, that is half a run: 1 + 2 * 0.5 = 2.
  EXPECT_FLOAT_EQ(value, 2);
  for (int i = 0; i < 6; ++i) {
    eng::Time::Advance(0.25f);
    tweens.Update();
  }
  // Ten steps make 2.5 s, exactly one delay plus two runs, so the delay is not repeated between
  // loops. Quarter seconds are exact in binary and add up without rounding.
  EXPECT_FALSE(tween.IsActive());
  // Ending at 3 shows that the second run started again from 1: going back and forth would end at
  // 1, and adding up would reach 5.
  EXPECT_FLOAT_EQ(value, 3);
  tweens.Clear();
}

}  // namespace
