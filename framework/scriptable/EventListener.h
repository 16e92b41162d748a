#pragma once
// Components that answer scriptable events with wired responses, each optionally delayed:
//
//   auto& listener = object.AddComponent<EventListenerNoParam>(Binding::UNTIL_DISABLE);
//   listener.AddResponse({&levelWon, 0.5f, {{"WinPanel", "Show", [&] { panel.Show(); }}}});
//
// UNTIL_DESTROY listens from the component's first activation until it is destroyed (also
// while its object is inactive); UNTIL_DISABLE listens while the component is active. Leaving
// the listening state cancels the delayed responses still pending. With
// disableAfterSubscribing the object is switched off right after the component's first
// activation (so an UNTIL_DISABLE listener never listens).
//
// A delayed response of an active listener is a frame routine of the component, in scaled game
// time (it stops if the component becomes inactive). One of an inactive listener waits the
// delay, cut to whole milliseconds, in real time through RunAfterRealDelay, on the main thread.
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/scriptable/DelayedCall.h"
#include "framework/scriptable/ScriptableEvent.h"

namespace Vantor::Scriptable {

enum class Binding { UNTIL_DESTROY = 0, UNTIL_DISABLE = 1 };

namespace detail {
eng::Routine RunAfterScaledDelay(float seconds, std::function<void()> action);
void InvokeLogged(const std::function<void()>& call);
}  // namespace detail

class EventListenerBase : public eng::Component {
 public:
  explicit EventListenerBase(Binding binding = Binding::UNTIL_DESTROY, bool disableAfterSubscribing = false)
      : binding_(binding), disableAfterSubscribing_(disableAfterSubscribing) {}
  ~EventListenerBase() override { *cancelled_ = true; }

  Binding GetBinding() const { return binding_; }
  bool DisableAfterSubscribing() const { return disableAfterSubscribing_; }
  bool IsListening() const { return listening_; }

  // Registers with (or unregisters from) the event of every response.
  void ToggleRegistration(bool on);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  virtual void SetRegistered(bool on) = 0;
  // Drops the delayed responses not yet run.
  void CancelDelayed();
  // The flag a delayed response of an inactive listener checks before it runs.
  std::shared_ptr<bool> CancelFlag() const { return cancelled_; }

 private:
  Binding binding_;
  bool disableAfterSubscribing_;
  bool listening_ = false;
  std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
};

template <class... Args>
class BasicEventListener : public EventListenerBase, public IScriptableEventListener<Args...> {
 public:
  using Event = BasicScriptableEvent<Args...>;
  // One call of a response, with the names a log line shows ("WinPanel.Show()").
  struct WiredCall {
    std::string target;
    std::string method;
    std::function<void(const Args&...)> call;
  };
  struct EventResponse {
    eng::Ref<Event> scriptableEvent;  // found gone when the event goes first
    float delay = 0;
    std::vector<WiredCall> response;
  };

  using EventListenerBase::EventListenerBase;
  ~BasicEventListener() override { SetRegistered(false); }

  // Adds a response; a listening component registers with its event at once.
  void AddResponse(EventResponse response) {
    responses_.push_back(std::move(response));
    if (Event* event = responses_.back().scriptableEvent.Get(); event && IsListening()) event->RegisterListener(*this);
  }
  const std::vector<EventResponse>& Responses() const { return responses_; }

  void OnEventRaised(Event& event, bool debug, const Args&... value) override {
    const size_t index = FindResponse(event);
    if (index == responses_.size()) return;
    const float delay = responses_[index].delay;
    if (!(delay > 0)) {
      Invoke(index, debug, value...);
      return;
    }
    std::function<void()> invoke = [this, index, debug, value...] { Invoke(index, debug, value...); };
    if (IsActiveAndEnabled()) {
      StartRoutine(detail::RunAfterScaledDelay(delay, std::move(invoke)));
      return;
    }
    const float realSeconds = std::trunc(delay * 1000.0f) / 1000.0f;
    RunAfterRealDelay(realSeconds, [flag = CancelFlag(), invoke = std::move(invoke)] {
      if (!*flag) invoke();  // a cancelled response is dropped silently
    });
  }

  // Whether some response calls a method of that name; each response with such a call logs
  // the first of them with its event.
  bool ContainsCallToMethod(std::string_view method) const {
    bool found = false;
    for (const EventResponse& response : responses_) {
      for (const WiredCall& call : response.response) {
        if (call.method != method) continue;
        eng::Log::Info("<color=#f75369>" + std::string(method) + "()</color>" + " is called by the event: <color=#f75369>" +
                       EventName(response) + "</color>");
        found = true;
        break;
      }
    }
    return found;
  }

 protected:
  void SetRegistered(bool on) override {
    for (const EventResponse& response : responses_) {
      Event* event = response.scriptableEvent.Get();
      if (!event) continue;
      if (on)
        event->RegisterListener(*this);
      else
        event->UnregisterListener(*this);
    }
  }

 private:
  size_t FindResponse(const Event& event) const {
    size_t i = 0;
    while (i < responses_.size() && responses_[i].scriptableEvent.Get() != &event) ++i;
    return i;
  }
  static std::string EventName(const EventResponse& response) {
    const Event* event = response.scriptableEvent.Get();
    return event ? event->Name() : std::string();
  }

  void Invoke(size_t index, bool debug, const Args&... value) {
    const EventResponse& response = responses_[index];
    for (const WiredCall& call : response.response)
      if (call.call) detail::InvokeLogged([&] { call.call(value...); });
    if (!debug) return;
    for (const WiredCall& call : response.response)
      eng::Log::Info("<color=#f75369>[Event] " + EventName(response) + " => </color>" + call.target + "." + call.method + "()");
  }

  std::vector<EventResponse> responses_;
};

using EventListenerNoParam = BasicEventListener<>;
template <class T>
using EventListenerGeneric = BasicEventListener<T>;

}  // namespace Vantor::Scriptable
