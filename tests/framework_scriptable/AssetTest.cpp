/*
 * Writes JSON assets with the fixture's WriteAsset and loads them through ScriptableAssets::Load
 * to pin down how a file becomes a variable, list or event. The tests cover the authored fields,
 * the fallback to class defaults with a logged error, and the identity of a loaded asset. That
 * identity is the path together with the requested C++ type: a repeated load returns the same
 * object, so tests that need a new asset use a new path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptableFixture.h"
#include "engine/core/Log.h"
#include "framework/scriptable/ScriptableEvent.h"
#include "framework/scriptable/ScriptableList.h"
#include "framework/scriptable/Variables.h"

namespace {

using namespace Vantor::Scriptable;

class AssetTest : public ScriptableFixture {};

TEST_F(AssetTest, AnAssetFileSetsEveryAuthoredField) {
  WriteAsset("Vars/Interval", R"({
    "type": "IntVariable", "description": "seconds between ads", "tagIndex": 2,
    "guid": "ad_interval", "saveGuid": "Manual", "value": 30, "defaultValue": 45,
    "saved": false, "resetOn": "ApplicationStarts", "debugLogEnabled": true,
    "isClamped": true, "min": 10, "max": 90})");
  // The value 30 and the default 45 differ on purpose, and 30 lies inside the range 10 to 90, so
  // clamping does not alter it.
  const auto& v = ScriptableAssets::Load<IntVariable>("Vars/Interval");
  // The name is the last part of the path, not a field of the file.
  EXPECT_EQ(v.Name(), "Interval");
  EXPECT_EQ(v.Description, "seconds between ads");
  EXPECT_EQ(v.TagIndex, 2);
  EXPECT_EQ(v.Guid(), "ad_interval");
  EXPECT_EQ(v.saveGuid, SaveGuidType::Manual);
  EXPECT_EQ(v.Value(), 30);
  // The initial value comes from "value", not from "defaultValue".
  EXPECT_EQ(v.InitialValue(), 30);
  EXPECT_EQ(v.DefaultValue(), 45);
  EXPECT_EQ(v.resetOn, ResetType::ApplicationStarts);
  EXPECT_TRUE(v.debugLogEnabled);
  EXPECT_TRUE(v.isClamped);
  EXPECT_EQ(v.minMax.Min, 10);
  EXPECT_EQ(v.minMax.Max, 90);
  // Compares addresses: the second load must hand back the same object, not an equal copy.
  EXPECT_EQ(&v, &ScriptableAssets::Load<IntVariable>("Vars/Interval"));  // kept for the run

  // There is no "type" here: the field may be left out, and the type asked for in Load decides.
  WriteAsset("Vars/Cell", R"({"value": {"x": 2, "y": 7}})");
  EXPECT_EQ(ScriptableAssets::Load<Vector2IntVariable>("Vars/Cell").Value(), (Vector2Int{2, 7}));
  WriteAsset("Lists/Open", R"({"type": "ScriptableList", "resetOn": "ApplicationStarts"})");
  EXPECT_EQ((ScriptableAssets::Load<ScriptableList<int>>("Lists/Open").resetOn), ResetType::ApplicationStarts);
  WriteAsset("Events/Won", R"({"type": "ScriptableEventNoParam", "debugLogEnabled": true})");
  EXPECT_TRUE(ScriptableAssets::Load<ScriptableEventNoParam>("Events/Won").debugLogEnabled);
}

// A missing or malformed asset: one error naming the asset (and the field), the class defaults,
// and the game goes on.
TEST_F(AssetTest, AMissingOrMalformedAssetIsALoggedErrorAndTheDefaultsAreUsed) {
  // One bad input: a label for the trace, the file's text, and a piece of the message that must be
  // logged, which for a bad field is its name.
  struct Case {
    const char* what;
    const char* json;  // null: no file
    std::string expectedFragment;
  };
  // Several cases pair a bad field with a good "value" of 3, yet 0 is expected for all of them:
  // one bad field discards the whole file, not just itself.
  const std::vector<Case> cases = {
      {"no file", nullptr, "could not be read"},
      {"broken JSON", R"({"value": 3,)", "could not be read"},
      {"not an object", R"([1, 2])", "expected an object"},
      {"a value of the wrong kind", R"({"value": "three", "saved": true, "guid": "k"})", "value: expected"},
      {"a fraction for a whole number", R"({"value": 2.5})", "value"},
      {"an unknown reset", R"({"value": 3, "resetOn": "Sometimes"})", "resetOn"},
      {"another asset kind", R"({"type": "FloatVariable", "value": 3})", "type"},
      {"a saved variable without a key", R"({"value": 3, "saved": true})", "guid"},
      {"min above max", R"({"value": 3, "isClamped": true, "min": 9, "max": 1})", "min"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded assets are kept, so every case needs a path of its own. The index moves on here: the
    // first case loads "Bad/Asset0" with index already 1, which is why the name check at the end
    // subtracts 1.
    const std::string path = "Bad/Asset" + std::to_string(index++);
    if (c.json) WriteAsset(path, c.json);
    // Has to exist before Load, which is where the error is logged.
    eng::LogCapture log;
    const auto& v = ScriptableAssets::Load<IntVariable>(path);
    EXPECT_TRUE(log.ContainsFragment("Scriptable asset \"" + path + "\"")) << "no error naming the asset";
    EXPECT_TRUE(log.ContainsFragment(c.expectedFragment));
    EXPECT_GE(log.CountLevel(eng::LogLevel::Error), 1u);
    EXPECT_EQ(v.Value(), 0);
    EXPECT_FALSE(v.saved);
    EXPECT_FALSE(v.isClamped);
    EXPECT_EQ(v.Name(), "Asset" + std::to_string(index - 1));
  }
}

TEST_F(AssetTest, TheSamePathAsAnotherKindIsAnotherAsset) {
  WriteAsset("Vars/Shared", R"({"value": 3})");
  auto& asInt = ScriptableAssets::Load<IntVariable>("Vars/Shared");
  // A separate object read from the same file; the whole number 3 is accepted for a float.
  auto& asFloat = ScriptableAssets::Load<FloatVariable>("Vars/Shared");
  EXPECT_EQ(asInt.Value(), 3);
  EXPECT_EQ(asFloat.Value(), 3.0f);
  // Only the int asset changes to 4; the float one keeping 3 shows that they share no state.
  asInt.SetValue(4);
  EXPECT_EQ(asFloat.Value(), 3.0f);
}

}  // namespace
