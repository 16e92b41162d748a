/*
 * Plays a consent platform from configured options: an update settles whether consent is required,
 * a form yields the answer, and the answer decides whether ads may be requested. Order matters:
 * before a first successful update, loading a form fails with kNotUpdated, and ShowForm needs a
 * form loaded beforehand. Queued actions hold the shared state, so they still finish once the
 * LocalConsent object is gone.
 */
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "platform/AdPresenter.h"
#include "platform/LocalServices.h"

namespace platform {
namespace {

constexpr const char* kContext = "Advertising";

// `action` is taken by value so that it lives in the coroutine across the wait; a reference could
// dangle by the next frame.
eng::Routine NextFrameThen(std::function<void()> action) {
  co_await eng::NextFrame();
  action();
}

// Consent answers arrive in a later frame, as the platform's own do.
void NextFrame(std::function<void()> action) { eng::Engine::Get().Routines().Start(NextFrameThen(std::move(action))); }

void Answer(const ConsentService::Done& done, const std::string& error) {
  if (done) done(error);
}

}  // namespace

// Must be owned by a shared_ptr, as LocalConsent's constructor does, or shared_from_this throws.
struct LocalConsent::State : std::enable_shared_from_this<State> {
  enum class Status { Unknown, NotRequired, Required, Obtained, Refused };

  LocalConsentOptions options;
  Status status = Status::Unknown;
  bool formLoaded = false;
  bool formShowing = false;

  explicit State(LocalConsentOptions o) : options(std::move(o)) {}

  void Settle(ConsentAnswer answer) {
    status = answer == ConsentAnswer::Consent ? Status::Obtained : Status::Refused;
    eng::Log::Info(answer == ConsentAnswer::Consent ? "Consent given" : "Consent refused", kContext);
  }

  // Shows the form and answers `done` once it is dismissed.
  void ShowTheForm(Done done) {
    // A second request gets an error of its own and leaves the open form and its `done` alone.
    if (formShowing) return NextFrame([done] { Answer(done, kFormShowing); });
    if (options.answer != ConsentMode::Ask) {
      const ConsentAnswer answer = options.answer == ConsentMode::Consent ? ConsentAnswer::Consent : ConsentAnswer::Refuse;
      return NextFrame([self = shared_from_this(), answer, done] {
        self->Settle(answer);
        Answer(done, {});
      });
    }
    auto presenter = CurrentAdPresenter();
    if (!presenter) {
      eng::Log::Warning(kNoPresenter, kContext);
      return NextFrame([done] { Answer(done, kNoPresenter); });
    }
    // Set before presenting: a presenter that answers within the call clears it again, whereas
    // setting it afterwards would leave it stuck at true.
    formShowing = true;
    // The weak pointer lets the state go while a form is open; a late answer is then dropped and
    // `done` is not called. `answered` is shared so that copies of the callback count as one.
    presenter->PresentConsentForm([weak = weak_from_this(), done, answered = std::make_shared<bool>(false)](ConsentAnswer answer) {
      auto self = weak.lock();
      if (!self || *answered) return;  // one answer per form
      *answered = true;
      // Cleared before `done` runs, so `done` may ask for another form.
      self->formShowing = false;
      self->Settle(answer);
      Answer(done, {});
    });
  }
};

LocalConsent::LocalConsent(LocalConsentOptions options) : state_(std::make_shared<State>(std::move(options))) {}

void LocalConsent::RequestInfoUpdate(const ConsentRequest& request, Done onDone) {
  if (request.testMode) eng::Log::Info("Consent test mode: treated as a test device inside the EEA", kContext);
  NextFrame([self = state_, onDone = std::move(onDone)] {
    // A configured error leaves the status untouched, so a first update that fails keeps it
    // Unknown.
    if (!self->options.updateError.empty()) return Answer(onDone, self->options.updateError);
    // A consent already answered in this run stays as it is.
    if (self->status != State::Status::Obtained && self->status != State::Status::Refused)
      self->status = self->options.required ? State::Status::Required : State::Status::NotRequired;
    Answer(onDone, {});
  });
}

void LocalConsent::LoadAndShowFormIfRequired(Done onDone) {
  NextFrame([self = state_, onDone = std::move(onDone)] {
    // The status is read when the frame comes, not when the method is called.
    if (self->status == State::Status::Unknown) return Answer(onDone, kNotUpdated);
    if (self->status != State::Status::Required) return Answer(onDone, {});
    self->ShowTheForm(onDone);
  });
}

void LocalConsent::LoadForm(Done onLoaded) {
  NextFrame([self = state_, onLoaded = std::move(onLoaded)] {
    if (self->status == State::Status::Unknown) return Answer(onLoaded, kNotUpdated);
    self->formLoaded = true;
    Answer(onLoaded, {});
  });
}

void LocalConsent::ShowForm(Done onDismissed) {
  if (!state_->formLoaded) return NextFrame([onDismissed = std::move(onDismissed)] { Answer(onDismissed, kNoFormLoaded); });
  state_->formLoaded = false;  // a loaded form shows once
  state_->ShowTheForm(std::move(onDismissed));
}

// An answer outranks the options: a refusal blocks ads even where consent is not required. Without
// an answer only `required` counts, even before any update.
bool LocalConsent::CanRequestAds() {
  if (state_->status == State::Status::Obtained) return true;
  if (state_->status == State::Status::Refused) return false;
  return !state_->options.required;
}

void LocalConsent::Reset() {
  state_->status = State::Status::Unknown;
  state_->formLoaded = false;
  eng::Log::Info("Consent reset", kContext);
}

}  // namespace platform
