#pragma once
// The variables the game saves: whole numbers, floats, switches, texts and pairs of whole
// numbers. Each one saved lives in the settings store under its Guid:
//
//   IntVariable, StringVariable   one integer / string entry under Guid
//   FloatVariable                 one float entry under Guid
//   BoolVariable                  one integer entry under Guid, 1 or 0 (read back as true when > 0)
//   Vector2IntVariable            two integer entries, Guid + "_x" and Guid + "_y"
//
// The number variables can be clamped: with isClamped, every write (a load too) is limited to
// [Min, Max].
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "framework/scriptable/ScriptableVariable.h"

namespace Vantor::Scriptable {

template <class T>
struct MinMax {
  T Min;
  T Max;
};

// The part the whole-number and float variables share: clamping and the ratio.
template <class T>
class NumberVariable : public ScriptableVariable<T> {
 public:
  using ScriptableVariable<T>::ScriptableVariable;

  bool isClamped = false;
  MinMax<T> minMax{T(0), std::numeric_limits<T>::max()};

  void SetValue(T value) override {
    // max(Min, min(v, Max)) is never undefined, even for a range set with Min above Max.
    ScriptableVariable<T>::SetValue(isClamped ? std::max(minMax.Min, std::min(value, minMax.Max)) : value);
  }
  // Where the value stands between Min and Max, 0 to 1 (0 when Min equals Max).
  float Ratio() const {
    const double span = double(minMax.Max) - double(minMax.Min);
    if (span == 0) return 0.0f;
    return float(std::clamp((double(this->Value()) - double(minMax.Min)) / span, 0.0, 1.0));
  }

  // "isClamped", "min", "max"; a range whose Min is above its Max is a fault.
  void ReadAuthored(const eng::JsonReader& reader) override {
    ScriptableVariable<T>::ReadAuthored(reader);
    reader.Read("isClamped", isClamped);
    MinMax<T> read = minMax;
    if (const auto field = reader.Field("min"); field.Present()) ReadValue(field, read.Min);
    if (const auto field = reader.Field("max"); field.Present()) ReadValue(field, read.Max);
    if (read.Min > read.Max)
      reader.Field("min").Fail("above max");
    else
      minMax = read;
  }
};

class IntVariable : public NumberVariable<int> {
 public:
  using NumberVariable::NumberVariable;
  std::string_view TypeName() const override { return "IntVariable"; }

  void Add(int amount);  // saturates at the ends of int instead of overflowing
  void Save() override;

 protected:
  int ReadStored() const override;
};

class FloatVariable : public NumberVariable<float> {
 public:
  using NumberVariable::NumberVariable;
  std::string_view TypeName() const override { return "FloatVariable"; }

  // A value that is not a number is refused with a warning (it would never equal itself).
  void SetValue(float value) override;
  void Add(float amount) { SetValue(Value() + amount); }
  void Save() override;

 protected:
  float ReadStored() const override;
};

class BoolVariable : public ScriptableVariable<bool> {
 public:
  using ScriptableVariable::ScriptableVariable;
  std::string_view TypeName() const override { return "BoolVariable"; }

  void Toggle() { SetValue(!Value()); }
  void Save() override;

 protected:
  bool ReadStored() const override;
};

class StringVariable : public ScriptableVariable<std::string> {
 public:
  using ScriptableVariable::ScriptableVariable;
  std::string_view TypeName() const override { return "StringVariable"; }

  void Save() override;

 protected:
  std::string ReadStored() const override;
};

class Vector2IntVariable : public ScriptableVariable<Vector2Int> {
 public:
  using ScriptableVariable::ScriptableVariable;
  std::string_view TypeName() const override { return "Vector2IntVariable"; }

  void Save() override;

 protected:
  Vector2Int ReadStored() const override;
};

}  // namespace Vantor::Scriptable
