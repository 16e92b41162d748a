/*
 * Takes variables through set, save, load, clamp and reset, and checks both the value in memory
 * and what ends up in the settings store. Some tests write JSON assets and load them by path; the
 * others build a variable on the stack and set its fields by hand. A stack-built variable goes
 * through just the steps its test calls, such as Init or Load, while a loaded asset also takes
 * part in scene changes. The guid is the key in the store, so a variable built by hand needs
 * SetGuid as well as the saved flag before anything of it is kept.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ScriptableFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/scriptable/VariableReference.h"
#include "framework/scriptable/Variables.h"

namespace {

using namespace Vantor::Scriptable;

class VariableTest : public ScriptableFixture {};

TEST_F(VariableTest, EachKindSavesUnderItsKeyAndLoadsBackAfterARestart) {
  WriteAsset("Vars/Coins", R"({"type": "IntVariable", "guid": "coins", "saved": true, "value": 5})");
  WriteAsset("Vars/Volume", R"({"type": "FloatVariable", "guid": "volume", "saved": true, "value": 1.0})");
  WriteAsset("Vars/Sound", R"({"type": "BoolVariable", "guid": "sound", "saved": true, "value": true})");
  WriteAsset("Vars/Name", R"({"type": "StringVariable", "guid": "name", "saved": true})");
  WriteAsset("Vars/Cell", R"({"type": "Vector2IntVariable", "guid": "cell", "saved": true})");

  ScriptableAssets::Load<IntVariable>("Vars/Coins").SetValue(42);
  ScriptableAssets::Load<FloatVariable>("Vars/Volume").SetValue(0.25f);
  ScriptableAssets::Load<BoolVariable>("Vars/Sound").SetValue(false);
  ScriptableAssets::Load<StringVariable>("Vars/Name").SetValue("Ada");
  ScriptableAssets::Load<Vector2IntVariable>("Vars/Cell").SetValue({3, -4});

  EXPECT_EQ(eng::Settings::KindOf("coins"), eng::SettingKind::Int);
  EXPECT_EQ(eng::Settings::GetInt("coins"), 42);
  EXPECT_EQ(eng::Settings::KindOf("volume"), eng::SettingKind::Float);
  EXPECT_EQ(eng::Settings::KindOf("sound"), eng::SettingKind::Int);
  // A bool is kept as an int entry, 1 or 0. The fallback of -1 tells a stored 0 from a key that
  // isn't there.
  EXPECT_EQ(eng::Settings::GetInt("sound", -1), 0);
  EXPECT_EQ(eng::Settings::GetString("name"), "Ada");
  // A Vector2Int is spread over two int entries, the guid with _x and _y added, and nothing is
  // stored under the bare guid.
  EXPECT_EQ(eng::Settings::GetInt("cell_x"), 3);
  EXPECT_EQ(eng::Settings::GetInt("cell_y"), -4);
  EXPECT_FALSE(eng::Settings::HasKey("cell"));

  // The loaded assets have to go first. A variable still in memory could answer 42 by itself, and
  // the checks below would prove nothing about the store. The asset file still says 5, so 42 can
  // come only from the saved entry.
  ScriptableAssets::ForgetAll();
  ReopenSettings(data.Path());
  EXPECT_EQ(ScriptableAssets::Load<IntVariable>("Vars/Coins").Value(), 42);
  EXPECT_EQ(ScriptableAssets::Load<FloatVariable>("Vars/Volume").Value(), 0.25f);
  EXPECT_FALSE(ScriptableAssets::Load<BoolVariable>("Vars/Sound").Value());
  EXPECT_EQ(ScriptableAssets::Load<StringVariable>("Vars/Name").Value(), "Ada");
  EXPECT_EQ(ScriptableAssets::Load<Vector2IntVariable>("Vars/Cell").Value(), (Vector2Int{3, -4}));
}

TEST_F(VariableTest, ALoadFallsBackToTheDefaultAndReadsAnyPositiveIntegerAsTrue) {
  IntVariable coins("Coins", 7);
  coins.SetGuid("coins");
  // The constructor value 7 and the default 100 differ, so the result shows which one Init takes
  // when the store has no entry.
  coins.SetDefaultValue(100);
  coins.saved = true;
  coins.Init();
  EXPECT_EQ(coins.Value(), 100);  // nothing stored yet
  EXPECT_EQ(coins.PreviousValue(), 100);

  // A stored 5 loads as true, so the load can't be comparing with 1.
  eng::Settings::SetInt("flag", 5);
  BoolVariable flag("Flag");
  flag.SetGuid("flag");
  flag.saved = true;
  flag.Init();
  EXPECT_TRUE(flag.Value());
}

TEST_F(VariableTest, WritingTheCurrentValueNotifiesNothingAndSavesNothing) {
  IntVariable lives("Lives", 3);
  lives.SetGuid("lives");
  lives.saved = true;
  int notified = 0;
  // The lambda holds notified by reference; watch is declared after both notified and the
  // variable, so it is destroyed before them.
  auto watch = lives.OnValueChanged().Connect([&](const int&) { ++notified; });

  lives.SetValue(3);
  EXPECT_EQ(notified, 0);
  // The missing key shows that an unchanged value stops ahead of the save, not just ahead of the
  // listeners.
  EXPECT_FALSE(eng::Settings::HasKey("lives"));
  lives.SetValue(2);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(eng::Settings::GetInt("lives"), 2);
}

TEST_F(VariableTest, TheChangeNotificationSeesThePreviousValueWhichThenFollows) {
  IntVariable level("Level", 1);
  std::vector<std::pair<int, int>> seen;  // (previous, new)
  // PreviousValue is read while the notification runs. The order is therefore: take the new value,
  // call the listeners, then let the previous value catch up. Going 1, 2, 5 gives the pairs (1, 2)
  // and (2, 5), and afterwards the previous value is 5 too.
  auto watch = level.OnValueChanged().Connect([&](const int& now) { seen.push_back({level.PreviousValue(), now}); });
  level.SetValue(2);
  level.SetValue(5);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 5}}));
  EXPECT_EQ(level.PreviousValue(), 5);
}

TEST_F(VariableTest, AClampedVariableStoresAndSavesTheLimitedValue) {
  IntVariable score("Score");
  score.SetGuid("score");
  score.saved = true;
  score.isClamped = true;
  score.minMax = {0, 10};
  score.SetValue(15);
  EXPECT_EQ(score.Value(), 10);
  EXPECT_EQ(eng::Settings::GetInt("score"), 10);
  // 10 - 25 is -15, which is limited to the lower end, 0.
  score.Add(-25);
  EXPECT_EQ(score.Value(), 0);

  eng::Settings::SetInt("score", 50);  // a stored value beyond the range is limited as it loads
  score.Load();
  EXPECT_EQ(score.Value(), 10);

  FloatVariable speed("Speed");
  speed.isClamped = true;
  speed.minMax = {-1.0f, 1.0f};
  speed.SetValue(3.5f);
  EXPECT_EQ(speed.Value(), 1.0f);
  speed.Add(-5.0f);
  EXPECT_EQ(speed.Value(), -1.0f);
}

TEST_F(VariableTest, AnUnclampedIntSaturatesInsteadOfOverflowingAndAFloatRefusesNaN) {
  IntVariable big("Big", INT_MAX - 1);
  // INT_MAX - 1 + 5 in plain int would be signed overflow, which is undefined, so the sum has to
  // be limited before it becomes an int again.
  big.Add(5);
  EXPECT_EQ(big.Value(), INT_MAX);

  eng::LogCapture log;
  FloatVariable ratio("Ratio", 0.5f);
  int notified = 0;
  auto watch = ratio.OnValueChanged().Connect([&](const float&) { ++notified; });
  // NaN is unequal to everything, itself included, so a check for "same value" alone would let it
  // through as a change. It is refused: the old value stays, no listener runs and the log names
  // the variable.
  ratio.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(ratio.Value(), 0.5f);
  EXPECT_EQ(notified, 0);
  EXPECT_TRUE(log.ContainsFragment("Ratio"));
}

TEST_F(VariableTest, RatioOfTheNumberVariables) {
  struct Case {
    int min, max, value;
    float ratio;
  };
  // The ratio is (value - min) / (max - min), kept within 0 and 1: 3 in 0..4 gives 0.75, -2 gives
  // 0 and 9 gives 1. The empty range 5..5 answers 0 instead of dividing by zero. In the last case
  // max - min doesn't fit in an int, so the difference needs a wider type.
  for (const Case& c : std::vector<Case>{{0, 4, 3, 0.75f}, {0, 4, -2, 0.0f}, {0, 4, 9, 1.0f}, {5, 5, 5, 0.0f},
                                         {INT_MIN, INT_MAX, 0, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " at " + std::to_string(c.value));
    IntVariable v("v", c.value);
    v.minMax = {c.min, c.max};
    EXPECT_NEAR(v.Ratio(), c.ratio, 1e-6f);
  }
  FloatVariable f("f", 0.5f);
  f.minMax = {0.0f, 2.0f};
  EXPECT_FLOAT_EQ(f.Ratio(), 0.25f);
}

TEST_F(VariableTest, ResetValueGoesBackToTheAuthoredValueWithANotification) {
  StringVariable title("Title", "start");
  title.Init();
  title.SetValue("changed");
  std::vector<std::string> seen;
  auto watch = title.OnValueChanged().Connect([&](const std::string& now) { seen.push_back(now); });
  title.ResetValue();
  // The second reset finds "start" already in place, which counts as no change, so seen holds one
  // entry and not two.
  title.ResetValue();
  EXPECT_EQ(title.Value(), "start");
  EXPECT_EQ(title.PreviousValue(), "start");
  EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
}

TEST_F(VariableTest, DebugLinesOfChangesAndLoads) {
  eng::LogCapture log;
  IntVariable coins("Coins");
  coins.debugLogEnabled = true;
  // The order of these steps decides the lines: the first change comes before saved is set and
  // logs no tag, the second logs [Saved], and the load logs [Loaded].
  coins.SetValue(3);
  coins.SetGuid("coins");
  coins.saved = true;
  coins.SetValue(4);
  coins.Load();
  EXPECT_TRUE(log.Contains("<color=#f75369>[Variable]</color> Coins : 3"));
  EXPECT_TRUE(log.Contains("<color=#f75369>[Variable]</color> Coins : 4 <color=#f75369>[Saved]</color>"));
  EXPECT_TRUE(log.Contains("<color=#f75369>[Variable]</color> Coins : 4 <color=#f75369>[Loaded].</color>"));
  EXPECT_EQ(coins.ToString(), "Coins : 4");
  EXPECT_EQ(BoolVariable("On", true).ToString(), "On : True");
  // The float prints in its short form, 0.1, without the digits a float can't hold exactly.
  EXPECT_EQ(FloatVariable("Half", 0.1f).ToString(), "Half : 0.1");
  EXPECT_EQ(Vector2IntVariable("Cell", {1, 2}).ToString(), "Cell : (1, 2)");
}

// Scene changes: a saved variable with resetOn = SceneLoaded reads the store again, an unsaved
// one returns to its authored value, ApplicationStarts keeps the value; additive loads and
// assets that were never enabled do not count.
TEST_F(VariableTest, SceneChangesReloadOrResetAccordingToResetOn) {
  WriteAsset("Vars/Saved", R"({"guid": "saved", "saved": true, "value": 1, "resetOn": "SceneLoaded"})");
  WriteAsset("Vars/Plain", R"({"value": 1, "resetOn": "SceneLoaded"})");
  WriteAsset("Vars/Kept", R"({"value": 1, "resetOn": "ApplicationStarts"})");
  auto& saved = ScriptableAssets::Load<IntVariable>("Vars/Saved");
  auto& plain = ScriptableAssets::Load<IntVariable>("Vars/Plain");
  auto& kept = ScriptableAssets::Load<IntVariable>("Vars/Kept");
  // Built on the stack without Init, so it never counts as enabled and the scene change below
  // passes it by.
  IntVariable notEnabled("NotEnabled", 1);
  saved.SetValue(8);
  plain.SetValue(8);
  kept.SetValue(8);
  notEnabled.SetValue(8);
  // Memory holds 8, the store 6 and the asset 1. Ending at 6 therefore means a reload; 8 would
  // mean nothing happened and 1 would mean a reset.
  eng::Settings::SetInt("saved", 6);  // the store changed behind the variable's back
  int plainNotified = 0;
  auto watch = plain.OnValueChanged().Connect([&](const int&) { ++plainNotified; });

  ScriptableAssets::NotifySceneLoaded(/*additive=*/true);
  EXPECT_EQ(plain.Value(), 8);

  eng::GetWorld().RegisterScene("Next", [](eng::Scene&) {});
  // From here on the engine's own scene loads reach the variables. The two frames that follow show
  // that starting to listen is not itself taken for a scene change.
  ScriptableAssets::FollowEngineSceneLoads();
  eng::FrameRunner::Run(2);
  EXPECT_EQ(plain.Value(), 8);  // no scene change yet
  eng::GetWorld().LoadScene("Next");
  eng::FrameRunner::Run(2);

  EXPECT_EQ(saved.Value(), 6);
  EXPECT_EQ(plain.Value(), 1);
  EXPECT_EQ(plainNotified, 1);
  EXPECT_EQ(kept.Value(), 8);
  EXPECT_EQ(notEnabled.Value(), 8);

  eng::GetWorld().LoadScene("Next");  // the same scene again is a change too
  // Set after LoadScene and still reset to 1, so the reset happens while the frames run and not
  // inside the LoadScene call.
  plain.SetValue(3);
  eng::FrameRunner::Run(2);
  EXPECT_EQ(plain.Value(), 1);
}

TEST_F(VariableTest, AReferenceReadsAndWritesItsLocalValueOrItsVariable) {
  IntVariable lives("Lives", 3);
  // Both references carry a local value and the same variable; UseLocal alone decides which one is
  // read and written.
  IntReference local{.UseLocal = true, .LocalValue = 9, .Variable = &lives};
  IntReference shared{.UseLocal = false, .LocalValue = 9, .Variable = &lives};
  local.SetValue(1);
  shared.SetValue(2);
  EXPECT_EQ(local.Value(), 1);
  EXPECT_EQ(int(shared), 2);
  EXPECT_EQ(lives.Value(), 2);

  eng::LogCapture log;
  // With no variable to go to, reads and writes fall back on LocalValue. The three accesses below
  // log one warning between them, not one each.
  IntReference dangling{.UseLocal = false, .LocalValue = 4};
  EXPECT_EQ(dangling.Value(), 4);
  dangling.SetValue(5);
  EXPECT_EQ(dangling.Value(), 5);
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u);
}

}  // namespace
