/*
 * Plays an in-app review request through on the engine's routines. A request marks the shared
 * state open, waits the configured latency, then ends as unavailable, as completed without a
 * sheet, or when the presenter's sheet is answered. Finish clears the mark, so one review is under
 * way at a time.
 */
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "platform/LocalServices.h"
#include "platform/ReviewPresenter.h"

namespace platform {
namespace {

constexpr const char* kContext = "Review";

// The parameters are taken by value because the coroutine must own them after Later has returned.
// A latency of 1500 ms waits 1.5 seconds; zero or less still waits for the next frame.
eng::Routine AfterRealTime(std::chrono::milliseconds latency, std::function<void()> action) {
  if (latency.count() > 0)
    co_await eng::WaitRealSeconds(float(latency.count()) / 1000.0f);
  else
    co_await eng::NextFrame();
  action();
}

void Later(std::chrono::milliseconds latency, std::function<void()> action) {
  eng::Engine::Get().Routines().Start(AfterRealTime(latency, std::move(action)));
}

void Finish(const std::shared_ptr<LocalReview::State>& state, const std::function<void(ReviewResult)>& onDone,
            ReviewResult result) {
  // Cleared before the callback runs, so the callback can request another review at once.
  state->open = false;
  if (onDone) onDone(result);
}

std::string AnswerLine(ReviewSheetAnswer answer, int stars) {
  if (answer == ReviewSheetAnswer::NotNow) return "In-app review: not now";
  return "In-app review: " + std::to_string(stars) + (stars == 1 ? " star" : " stars") + " submitted";
}

}  // namespace

LocalReview::LocalReview(LocalReviewOptions options) : state_(std::make_shared<State>(State{std::move(options)})) {}

void LocalReview::RequestReview(std::function<void(ReviewResult)> onDone) {
  if (state_->open) {
    eng::Log::Warning("In-app review already open: this request is ignored", kContext);
    // The ignored request is still answered, and open is left alone because it belongs to the
    // earlier request.
    Later(std::chrono::milliseconds(0), [onDone] {
      if (onDone) onDone(ReviewResult::Completed);
    });
    return;
  }
  state_->open = true;
  Later(state_->options.latency, [state = state_, onDone] {
    if (!state->options.available) {
      eng::Log::Info("In-app review unavailable: the game was not installed from the store", kContext);
      return Finish(state, onDone, ReviewResult::Unavailable);
    }
    auto presenter = CurrentReviewPresenter();
    if (state->options.answer == ReviewMode::Close || !presenter) {
      eng::Log::Info(presenter ? "In-app review closed by itself" : "In-app review would open here", kContext);
      return Finish(state, onDone, ReviewResult::Completed);
    }
    eng::Log::Info("In-app review sheet shown", kContext);
    // The presenter decides how long it keeps the callback, so the callback must not keep the
    // state alive.
    std::weak_ptr<State> weak = state;
    presenter->PresentReviewSheet([weak, onDone, answered = std::make_shared<bool>(false)](ReviewSheetAnswer answer, int stars) {
      auto self = weak.lock();
      if (!self || *answered) return;  // one answer per sheet, none after the services went
      *answered = true;
      eng::Log::Info(AnswerLine(answer, stars), kContext);
      Finish(self, onDone, ReviewResult::Completed);
    });
  });
}

}  // namespace platform
