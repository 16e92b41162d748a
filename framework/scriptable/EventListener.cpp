/*
 * Ties a listener's registration to its component's lifecycle and supplies the scaled delay and
 * exception guard its responses run through. The lifecycle methods change registration only
 * through ToggleRegistration, which keeps listening_ in step.
 */
#include "framework/scriptable/EventListener.h"

namespace Vantor::Scriptable {

eng::Routine detail::RunAfterScaledDelay(float seconds, std::function<void()> action) {
  co_await eng::WaitSeconds(seconds);
  action();
}

void detail::InvokeLogged(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    eng::Log::Error(std::string("An event response failed: ") + error.what());
  } catch (...) {
    eng::Log::Error("An event response failed with an unknown exception");
  }
}

void EventListenerBase::ToggleRegistration(bool on) {
  // Makes repeats harmless, such as OnDestroy after OnDisable has already unregistered.
  if (on == listening_) return;
  listening_ = on;
  SetRegistered(on);
  if (!on) CancelDelayed();
}

void EventListenerBase::Awake() {
  if (binding_ == Binding::UNTIL_DESTROY) ToggleRegistration(true);
  if (disableAfterSubscribing_) GetObject().SetActive(false);
}

void EventListenerBase::OnEnable() {
  if (binding_ == Binding::UNTIL_DISABLE) ToggleRegistration(true);
}

void EventListenerBase::OnDisable() {
  if (binding_ == Binding::UNTIL_DISABLE) ToggleRegistration(false);
}

void EventListenerBase::OnDestroy() { ToggleRegistration(false); }

void EventListenerBase::CancelDelayed() {
  *cancelled_ = true;
  // Pending responses keep the old flag, now true for good; a fresh one lets responses raised
  // later run.
  cancelled_ = std::make_shared<bool>(false);
}

}  // namespace Vantor::Scriptable
