#pragma once
// Components that show a variable in a UI element on the same object and follow its changes:
// they subscribe when they become active (refreshing once then) and let go when they become
// inactive.
//
//   BindText<IntVariable>         the value as text, between a prefix and a suffix
//   BindFillingImage<V>           an image's fill amount = the number variable's Ratio
//   BindComparison<V>             fires OnMatched whenever the value compares true with a constant
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIText.h"
#include "framework/scriptable/Variables.h"

namespace Vantor::Scriptable {

// The shared part: the variable, the subscription while active, one refresh on activation.
template <class TVariable>
class VariableBinder : public eng::Component {
 public:
  explicit VariableBinder(TVariable* variable) : variable_(variable) {}

  void OnEnable() override {
    TVariable* variable = variable_.Get();
    if (!variable) {
      eng::Log::Warning("A binder on " + Name() + " has no variable");
      return;
    }
    subscription_ = variable->OnValueChanged().Connect([this](const auto&) { Refresh(); });
    Refresh();
  }
  void OnDisable() override { subscription_.Reset(); }

  TVariable* Variable() const { return variable_.Get(); }
  void Refresh() {
    if (TVariable* variable = variable_.Get()) Show(*variable);
  }

 protected:
  virtual void Show(const TVariable& variable) = 0;

 private:
  eng::Ref<TVariable> variable_;  // found gone when the variable goes first
  eng::Subscription subscription_;
};

template <class TVariable>
class BindText : public VariableBinder<TVariable> {
 public:
  explicit BindText(TVariable* variable, std::string prefix = {}, std::string suffix = {})
      : VariableBinder<TVariable>(variable), prefix_(std::move(prefix)), suffix_(std::move(suffix)) {}

 protected:
  void Show(const TVariable& variable) override {
    if (auto* text = this->GetObject().template GetComponent<eng::UIText>())
      text->SetText(prefix_ + ValueText(variable.Value()) + suffix_);
  }

 private:
  std::string prefix_;
  std::string suffix_;
};

template <class TVariable>
class BindFillingImage : public VariableBinder<TVariable> {
 public:
  using VariableBinder<TVariable>::VariableBinder;

 protected:
  void Show(const TVariable& variable) override {
    if (auto* image = this->GetObject().template GetComponent<eng::UIImage>()) image->SetFillAmount(variable.Ratio());
  }
};

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

template <class TVariable>
class BindComparison : public VariableBinder<TVariable> {
 public:
  using Value = std::decay_t<decltype(std::declval<TVariable>().Value())>;
  BindComparison(TVariable* variable, Comparison comparison, Value against)
      : VariableBinder<TVariable>(variable), comparison_(comparison), against_(against) {}

  eng::Signal<>& OnMatched() { return onMatched_; }

 protected:
  void Show(const TVariable& variable) override {
    if (Matches(variable.Value())) onMatched_.Raise();
  }

 private:
  bool Matches(const Value& value) const {
    switch (comparison_) {
      case Comparison::Equal: return value == against_;
      case Comparison::NotEqual: return !(value == against_);
      case Comparison::Less: return value < against_;
      case Comparison::LessOrEqual: return value <= against_;
      case Comparison::Greater: return value > against_;
      case Comparison::GreaterOrEqual: return value >= against_;
    }
    return false;
  }

  Comparison comparison_;
  Value against_;
  eng::Signal<> onMatched_;
};

}  // namespace Vantor::Scriptable
