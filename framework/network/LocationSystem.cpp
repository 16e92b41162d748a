/*
 * Runs the country lookup as one frame routine: wait, send a request, wait for its answer, then
 * either accept it or pause and ask again. The result and the progress live in static members,
 * which the routine writes and Reset clears. An answer that arrives ends the routine even when no
 * country can be read from it, since only failed requests count towards the retries.
 */
#include "framework/network/LocationSystem.h"

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace Vantor {
namespace {

constexpr const char* kTag = "LocationSystem";

}  // namespace

void LocationSystem::GetLocation() {
  // The flag stays set after the lookup ends, so a failed one is not repeated until Reset.
  if (started) return;
  started = true;
  routine = eng::Engine::Get().Routines().Start(Lookup());
}

void LocationSystem::Reset() {
  // Stopping comes first: a routine still waiting would otherwise go on with cleared settings and
  // could write a result after the reset.
  routine.Stop();
  routine = {};
  started = false;
  isGetLocationSuccess = false;
  countryCode.clear();
  settings = {};
}

void LocationSystem::Fetch(eng::WebCallback onDone) {
  if (!settings.lookupUrl.empty()) {
    eng::Web::Get(settings.lookupUrl, std::move(onDone), settings.timeout);
    return;
  }
  auto location = platform::Services::Current().location;
  location->FetchCountry(settings.timeout, std::move(onDone));
}

void LocationSystem::Accept(const std::string& body) {
  const platform::CountryAnswer answer = platform::ReadCountryAnswer(body);
  // The code and the success flag are set together below, so an unreadable answer leaves both
  // untouched.
  if (!answer.country) {
    eng::Log::Error("Get location: unreadable answer: " + answer.error, kTag);
    return;
  }
  countryCode = *answer.country;
  isGetLocationSuccess = true;
  eng::Log::Info("Get country success: " + countryCode, kTag);
}

eng::Routine LocationSystem::Lookup() {
  isGetLocationSuccess = false;
  co_await eng::WaitRealSeconds(settings.firstWaitSeconds);
  for (int failures = 0; failures < settings.maxAttempts;) {
    eng::Log::Info("Get location", kTag);
    // Shared with the request: a lookup stopped while waiting leaves the answer to it alone.
    auto answer = std::make_shared<std::optional<eng::WebResponse>>();
    Fetch([answer](const eng::WebResponse& response) { *answer = response; });
    // A plain pointer in the wait's condition: this compiler mishandles the copies of a
    // captured shared pointer in a co_await operand.
    const std::optional<eng::WebResponse>* arrived = answer.get();
    co_await eng::WaitUntil([arrived] { return arrived->has_value(); });
    if ((*answer)->Ok()) {
      Accept((*answer)->body);
      co_return;
    }
    ++failures;
    eng::Log::Warning("Get location failed (attempt " + std::to_string(failures) + "): " + (*answer)->errorText, kTag);
    // The pause grows with the count and also follows the last failure: with the defaults it is 5
    // seconds after the first and 25 after the fifth, so the final warning comes 25 seconds after
    // the last answer.
    co_await eng::WaitRealSeconds(float(failures) * settings.retryStepSeconds);
  }
  eng::Log::Warning("Get location: no answer after " + std::to_string(settings.maxAttempts) +
                        " attempts; the country stays unknown",
                    kTag);
}

}  // namespace Vantor
