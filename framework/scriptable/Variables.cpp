/*
 * Connects the variable types to the settings store and guards the number writes. When a saved
 * variable changes, Save runs after the OnValueChanged subscribers. Load passes the result of
 * ReadStored through SetValue, so clamping applies to stored numbers too, and a value that differs
 * from the current one is written back.
 */
#include "framework/scriptable/Variables.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Settings.h"

namespace Vantor::Scriptable {

// ScriptableVariable::ReadAuthored runs this before its own fields, because its check for a saved
// variable without a key looks at Guid().
void ScriptableVariableBase::ReadAuthored(const eng::JsonReader& reader) {
  ScriptableBase::ReadAuthored(reader);
  std::string guid = guid_;
  if (reader.Read("guid", guid)) guid_ = guid;
  ReadEnum(reader.Field("saveGuid"), {{"Auto", SaveGuidType::Auto}, {"Manual", SaveGuidType::Manual}}, saveGuid);
}

// ---------------------------------------------------------------- the number variables

void IntVariable::Add(int amount) {
  // Widened before adding, since an int sum could overflow: INT_MAX + 1 is cut back to INT_MAX.
  // SetValue then applies the variable's own range.
  const long long sum = (long long)Value() + amount;
  SetValue(int(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

void IntVariable::Save() { eng::Settings::SetInt(Guid(), Value()); }

int IntVariable::ReadStored() const { return eng::Settings::GetInt(Guid(), DefaultValue()); }

void FloatVariable::SetValue(float value) {
  if (std::isnan(value)) {
    eng::Log::Warning("FloatVariable " + Name() + ": a value that is not a number is refused");
    return;
  }
  NumberVariable::SetValue(value);
}

void FloatVariable::Save() { eng::Settings::SetFloat(Guid(), Value()); }

float FloatVariable::ReadStored() const { return eng::Settings::GetFloat(Guid(), DefaultValue()); }

// ---------------------------------------------------------------- the others

void BoolVariable::Save() { eng::Settings::SetInt(Guid(), Value() ? 1 : 0); }

bool BoolVariable::ReadStored() const { return eng::Settings::GetInt(Guid(), DefaultValue() ? 1 : 0) > 0; }

void StringVariable::Save() { eng::Settings::SetString(Guid(), Value()); }

std::string StringVariable::ReadStored() const { return eng::Settings::GetString(Guid(), DefaultValue()); }

void Vector2IntVariable::Save() {
  eng::Settings::SetInt(Guid() + "_x", Value().x);
  eng::Settings::SetInt(Guid() + "_y", Value().y);
}

Vector2Int Vector2IntVariable::ReadStored() const {
  // Each half falls back to its own default when its entry is absent.
  return {eng::Settings::GetInt(Guid() + "_x", DefaultValue().x), eng::Settings::GetInt(Guid() + "_y", DefaultValue().y)};
}

}  // namespace Vantor::Scriptable
