#pragma once
// Shared data assets: values, events and lists that live outside the scenes, so several scenes
// and components read, change and observe the same thing without knowing each other. Each asset
// is a JSON data file (see ScriptableAssets.h); this is the base of all of them.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/JsonRead.h"
#include "engine/core/Ref.h"

namespace Vantor::Scriptable {

// When a variable returns to its authored value, or a list is emptied.
enum class ResetType { SceneLoaded = 0, ApplicationStarts = 1 };
// Whether a variable's settings key was generated with the asset or typed by hand.
enum class SaveGuidType { Auto = 0, Manual = 1 };
// The value kinds a tool may offer for a new variable.
enum class CustomVariableType { None, Bool, Int, Float, String };

// Trackable: components that point at an asset hold an eng::Ref, so one that outlives the
// asset (a reset of the assets, a test) finds it gone instead of touching it.
class ScriptableBase : public eng::Trackable {
 public:
  explicit ScriptableBase(std::string name = {}) : name_(std::move(name)) {}
  virtual ~ScriptableBase();
  ScriptableBase(const ScriptableBase&) = delete;
  ScriptableBase& operator=(const ScriptableBase&) = delete;

  // The asset's name (its file name without folder and extension).
  const std::string& Name() const { return name_; }
  // The asset kind as its file names it ("IntVariable", "ScriptableList", ...).
  virtual std::string_view TypeName() const = 0;

  int TagIndex = 0;
  std::string Description;
  std::function<void()> RepaintRequest;  // a tool showing the asset redraws it

  // Back to the base's defaults: tag 0, no description.
  void Reset() {
    TagIndex = 0;
    Description.clear();
  }

  // Reads the authored fields of the asset file. Every fault is recorded in `reader` by field.
  virtual void ReadAuthored(const eng::JsonReader& reader);
  // The asset is enabled: it takes its authored state as the start of the run.
  virtual void Init() {}
  // A scene replaced the previous one (additive loads do not count).
  virtual void OnSceneLoaded() {}

  // Whether OnSceneLoaded reaches this asset (see ScriptableAssets::NotifySceneLoaded).
  void FollowSceneLoads(bool follow);

 private:
  std::string name_;
  bool followsSceneLoads_ = false;
};

// A field naming one of a few choices; an absent field leaves `out` as it is, an unknown name
// is a fault listing the choices.
template <class E>
void ReadEnum(const eng::JsonReader& field, std::initializer_list<std::pair<std::string_view, E>> choices, E& out) {
  if (!field.Present()) return;
  const auto text = field.String();
  if (!text) return;
  std::string names;
  for (const auto& [name, value] : choices) {
    if (name == *text) {
      out = value;
      return;
    }
    names += (names.empty() ? "\"" : " or \"") + std::string(name) + "\"";
  }
  field.Fail("expected " + names + ", got \"" + *text + "\"");
}

// The "resetOn" field: "SceneLoaded" or "ApplicationStarts".
inline void ReadResetType(const eng::JsonReader& reader, ResetType& out) {
  ReadEnum(reader.Field("resetOn"), {{"SceneLoaded", ResetType::SceneLoaded}, {"ApplicationStarts", ResetType::ApplicationStarts}},
           out);
}

}  // namespace Vantor::Scriptable
