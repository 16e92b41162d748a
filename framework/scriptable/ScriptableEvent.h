#pragma once
// Raisable events as shared assets. Listener components (EventListener.h) register with an
// event and answer with their wired responses; code can also subscribe to OnRaised:
//
//   auto& won = ScriptableAssets::Load<ScriptableEventNoParam>("Scriptable/LevelWon");
//   won.Raise();
//   auto& scored = ScriptableAssets::Load<IntEvent>("Scriptable/Scored");
//   scored.Raise(30);
//
// A raise reaches the registered listeners from the last registered to the first, then the
// OnRaised subscribers. A listener registered during a raise waits for the next one; one
// unregistered (or destroyed) during a raise is not reached any more.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/scriptable/ScriptableBase.h"
#include "framework/scriptable/ValueText.h"

namespace Vantor::Scriptable {

template <class... Args>
class BasicScriptableEvent;

// What an event calls on each registered listener.
template <class... Args>
class IScriptableEventListener {
 public:
  virtual void OnEventRaised(BasicScriptableEvent<Args...>& event, bool debug, const Args&... value) = 0;

 protected:
  ~IScriptableEventListener() = default;
};

class ScriptableEventBase : public ScriptableBase {
 public:
  using ScriptableBase::ScriptableBase;
  bool debugLogEnabled = false;

  void ReadAuthored(const eng::JsonReader& reader) override {
    ScriptableBase::ReadAuthored(reader);
    reader.Read("debugLogEnabled", debugLogEnabled);
  }
};

// An event with no value (no Args) or with one value of type T (Args = T).
template <class... Args>
class BasicScriptableEvent : public ScriptableEventBase {
  static_assert(sizeof...(Args) <= 1, "an event carries one value at the most");

 public:
  using Listener = IScriptableEventListener<Args...>;
  using ScriptableEventBase::ScriptableEventBase;

  std::string_view TypeName() const override {
    return sizeof...(Args) == 0 ? "ScriptableEventNoParam" : "ScriptableEvent";
  }

  void Raise(const Args&... value) {
    // A copy: listeners may register or unregister others while they answer.
    const std::vector<Listener*> listeners = listeners_;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
      if (IsRegistered(*it)) (*it)->OnEventRaised(*this, debugLogEnabled, value...);
    onRaised_.Raise(value...);
  }

  void RegisterListener(Listener& listener) {
    if (!IsRegistered(&listener)) listeners_.push_back(&listener);
  }
  void UnregisterListener(Listener& listener) { std::erase(listeners_, &listener); }
  bool IsRegistered(const Listener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
  }
  size_t ListenerCount() const { return listeners_.size(); }

  eng::Signal<const Args&...>& OnRaised() { return onRaised_; }

 private:
  std::vector<Listener*> listeners_;
  eng::Signal<const Args&...> onRaised_;
};

using ScriptableEventNoParam = BasicScriptableEvent<>;
template <class T>
using ScriptableEvent = BasicScriptableEvent<T>;

using BoolEvent = ScriptableEvent<bool>;
using IntEvent = ScriptableEvent<int>;
using FloatEvent = ScriptableEvent<float>;
using StringEvent = ScriptableEvent<std::string>;
using Vector2IntEvent = ScriptableEvent<Vector2Int>;

}  // namespace Vantor::Scriptable
