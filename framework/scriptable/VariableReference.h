#pragma once
// A field that holds either a constant of its own or a shared variable:
//
//   IntReference lives{.UseLocal = false, .Variable = &ScriptableAssets::Load<IntVariable>("Scriptable/Lives")};
//   lives.SetValue(lives.Value() - 1);
//
// Without a variable (and not UseLocal) it reads and writes its local value, with a warning once.
#include <string>

#include "engine/core/Log.h"
#include "framework/scriptable/Variables.h"

namespace Vantor::Scriptable {

template <class TVariable, class T>
struct VariableReference {
  bool UseLocal = true;
  T LocalValue{};
  TVariable* Variable = nullptr;

  T Value() const {
    if (UsesVariable()) return Variable->Value();
    return LocalValue;
  }
  void SetValue(T value) {
    if (UsesVariable())
      Variable->SetValue(std::move(value));
    else
      LocalValue = std::move(value);
  }
  operator T() const { return Value(); }  // NOLINT: reads as the value, on purpose

  bool UsesVariable() const {
    if (UseLocal) return false;
    if (Variable) return true;
    if (!warned_) eng::Log::Warning("A variable reference without a variable uses its local value");
    warned_ = true;
    return false;
  }
  mutable bool warned_ = false;  // public only so the reference stays an aggregate
};

using BoolReference = VariableReference<BoolVariable, bool>;
using IntReference = VariableReference<IntVariable, int>;
using FloatReference = VariableReference<FloatVariable, float>;
using StringReference = VariableReference<StringVariable, std::string>;
using Vector2IntReference = VariableReference<Vector2IntVariable, Vector2Int>;

}  // namespace Vantor::Scriptable
