#pragma once
// A shared value with change notification:
//
//   IntVariable& coins = ScriptableAssets::Load<IntVariable>("Scriptable/Coins");
//   auto watch = coins.OnValueChanged().Connect([](const int& now) { ... });
//   coins.SetValue(coins.Value() + 10);   // notifies, and saves when the asset says "saved"
//
// A saved variable keeps its value in the settings store under its Guid and reads it back when
// it is enabled. With resetOn = SceneLoaded a scene change reloads a saved variable from the
// store and returns an unsaved one to its authored value; with ApplicationStarts it keeps its
// value for the whole run.
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "framework/scriptable/ScriptableBase.h"
#include "framework/scriptable/ValueText.h"

namespace Vantor::Scriptable {

class ScriptableVariableBase : public ScriptableBase {
 public:
  using ScriptableBase::ScriptableBase;

  // The settings-store key of a saved variable.
  const std::string& Guid() const { return guid_; }
  void SetGuid(std::string guid) { guid_ = std::move(guid); }
  SaveGuidType saveGuid = SaveGuidType::Auto;

  void ReadAuthored(const eng::JsonReader& reader) override;

 private:
  std::string guid_;
};

// The coloured prefix of the variables' log lines.
inline constexpr const char* kVariableTag = "<color=#f75369>[Variable]</color> ";

template <class T>
class ScriptableVariable : public ScriptableVariableBase {
 public:
  explicit ScriptableVariable(std::string name = {}, T value = {})
      : ScriptableVariableBase(std::move(name)), value_(value), initialValue_(value), previousValue_(value) {}

  const T& Value() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads as the value, on purpose
  // Stores a different value and notifies; the current value again does nothing.
  virtual void SetValue(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    ValueChanged();
  }

  // Called with the new value after each change.
  eng::Signal<const T&>& OnValueChanged() { return onValueChanged_; }
  // The value before the change being notified; once the notifications ran, the new value.
  const T& PreviousValue() const { return previousValue_; }
  // What a load answers when the store has no entry.
  const T& DefaultValue() const { return defaultValue_; }
  void SetDefaultValue(T value) { defaultValue_ = std::move(value); }
  // The authored value, as it was when the asset was enabled.
  const T& InitialValue() const { return initialValue_; }

  bool debugLogEnabled = false;
  bool saved = false;
  ResetType resetOn = ResetType::SceneLoaded;

  void Init() override {
    initialValue_ = value_;
    previousValue_ = value_;
    if (saved) Load();
    FollowSceneLoads(true);
  }
  void OnSceneLoaded() override {
    if (resetOn != ResetType::SceneLoaded) return;
    if (saved)
      Load();
    else
      ResetValue();
  }
  void ResetValue() {
    SetValue(initialValue_);
    previousValue_ = initialValue_;
  }

  // Writes the value to the settings store under its key(s).
  virtual void Save() = 0;
  // Reads the stored value (the default when there is none) and writes it through SetValue.
  void Load() {
    SetValue(ReadStored());
    previousValue_ = value_;
    if (debugLogEnabled) eng::Log::Info(ColouredText() + " <color=#f75369>[Loaded].</color>");
  }

  std::string ToString() const { return Name() + " : " + ValueText(value_); }

  void ReadAuthored(const eng::JsonReader& reader) override {
    ScriptableVariableBase::ReadAuthored(reader);
    reader.Read("debugLogEnabled", debugLogEnabled);
    reader.Read("saved", saved);
    ReadResetType(reader, resetOn);
    if (const auto field = reader.Field("value"); field.Present()) ReadValue(field, value_);
    if (const auto field = reader.Field("defaultValue"); field.Present()) ReadValue(field, defaultValue_);
    if (saved && Guid().empty()) reader.Field("guid").Fail("a saved variable needs its settings key");
  }

 protected:
  virtual T ReadStored() const = 0;

 private:
  void ValueChanged() {
    onValueChanged_.Raise(value_);
    if (debugLogEnabled) eng::Log::Info(ColouredText() + (saved ? " <color=#f75369>[Saved]</color>" : ""));
    if (saved) Save();
    previousValue_ = value_;
  }
  std::string ColouredText() const { return kVariableTag + ToString(); }

  T value_{};
  T defaultValue_{};
  T initialValue_{};
  T previousValue_{};
  eng::Signal<const T&> onValueChanged_;
};

}  // namespace Vantor::Scriptable
