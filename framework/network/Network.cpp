/*
 * Runs a connectivity check as a frame routine: a fetch function sends the request, its callback
 * stores the answer in a shared slot, and the routine waits until the slot is filled, then turns
 * the answer into a status and reports it. Both ways in meet in CheckAnswer: Check wraps a
 * caller's address, StartKept wraps a probe of the installed service. Only the second kind is held
 * in the static handle, so StopCheckConnection and IsChecking do not reach routines made by the
 * Check_ methods.
 */
#include "framework/network/Network.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace Vantor::C {
namespace {

// The result is a view into the given text, so it is valid only as long as that text is. Text of
// nothing but white space gives an empty view.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // For two spaces, "ok" and a line break, first is 2 and the last match is 3, so the length is 3
  // - 2 + 1 = 2.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::optional<ENetworkStatus> Network::StatusOf(const eng::WebResponse& answer, ENetworkResponseType responseType,
                                                long statusCode, std::string_view expectedContent) {
  // Failures are sorted out before any test runs; otherwise a request without an answer would fail
  // the comparison and read as WalledGarden.
  if (!answer.Ok() || answer.statusCode == 0) return ENetworkStatus::NoDnsConnection;
  const auto verdict = [](bool match) { return match ? ENetworkStatus::Connected : ENetworkStatus::WalledGarden; };
  switch (responseType) {
    // With 204 expected, a login page answering 200 gives WalledGarden.
    case ENetworkResponseType::HttpStatusCode: return verdict(answer.statusCode == statusCode);
    case ENetworkResponseType::ResponseContent: return verdict(Trimmed(answer.body) == Trimmed(expectedContent));
    case ENetworkResponseType::ResponseContainContent:
      // An expected text that trims to nothing is found in any body and so gives Connected.
      return verdict(Trimmed(answer.body).find(Trimmed(expectedContent)) != std::string_view::npos);
  }
  // Reached only by a value cast from outside the enumeration, as each named type returns above.
  return std::nullopt;
}

// The parameters are taken by value because the coroutine outlives the call that made it;
// references could dangle once it waits.
eng::Routine Network::CheckAnswer(Fetch fetch, ENetworkResponseType responseType, long statusCode,
                                  std::string expectedContent, Completed onCompleted) {
  // Shared with the request: a check stopped while waiting leaves the answer to it alone.
  auto answer = std::make_shared<std::optional<eng::WebResponse>>();
  fetch([answer](const eng::WebResponse& response) { *answer = response; });
  // The wait's condition captures a plain pointer: this compiler mishandles the copies of a
  // captured shared pointer in a co_await operand.
  const std::optional<eng::WebResponse>* arrived = answer.get();
  co_await eng::WaitUntil([arrived] { return arrived->has_value(); });
  const auto status = StatusOf(**answer, responseType, statusCode, expectedContent);
  if (!status) {
    eng::Log::Error("Network check: response type " + std::to_string(int(responseType)) + " is out of range");
    co_return;
  }
  if (onCompleted) onCompleted(*status);
}

eng::Routine Network::Check(std::string url, ENetworkResponseType responseType, long statusCode,
                            std::string expectedContent, Completed onCompleted) {
  // The lambda owns the address, but reads the static timeout only when the request is sent.
  Fetch fetch = [url = std::move(url)](eng::WebCallback onDone) { eng::Web::Get(url, std::move(onDone), timeout); };
  return CheckAnswer(std::move(fetch), responseType, statusCode, std::move(expectedContent), std::move(onCompleted));
}

eng::Routine Network::Check_HttpStatusCode(std::string url, long statusCode, Completed onCompleted) {
  return Check(std::move(url), ENetworkResponseType::HttpStatusCode, statusCode, {}, std::move(onCompleted));
}

eng::Routine Network::Check_ResponseContain(std::string url, std::string expectedContent, Completed onCompleted) {
  return Check(std::move(url), ENetworkResponseType::ResponseContent, 0, std::move(expectedContent),
               std::move(onCompleted));
}

eng::Routine Network::Check_ResponseContainContent(std::string url, std::string expectedContent, Completed onCompleted) {
  return Check(std::move(url), ENetworkResponseType::ResponseContainContent, 0, std::move(expectedContent),
               std::move(onCompleted));
}

void Network::StartKept(platform::ProbeKind probe, ENetworkResponseType responseType, long statusCode,
                        std::string expectedContent, Completed onCompleted) {
  StopCheckConnection();
  // Each kept check remembers its own number. If check 1 reports after check 2 has started, 1 no
  // longer equals keptCheck and the handle of check 2 is left alone.
  const int check = ++keptCheck;
  Fetch fetch = [probe](eng::WebCallback onDone) {
    auto network = platform::Services::Current().network;
    network->FetchProbe(probe, timeout, std::move(onDone));
  };
  // The kept handle is forgotten before the callback runs, so a check started from the
  // callback does not stop the one reporting.
  Completed report = [check, onCompleted = std::move(onCompleted)](ENetworkStatus status) {
    if (check == keptCheck) handle = {};
    if (onCompleted) onCompleted(status);
  };
  handle = eng::Engine::Get().Routines().Start(
      CheckAnswer(std::move(fetch), responseType, statusCode, std::move(expectedContent), std::move(report)));
}

void Network::CheckNetworkAndroid(Completed onCompleted) {
  StartKept(platform::ProbeKind::NoContent, ENetworkResponseType::HttpStatusCode, 204, {}, std::move(onCompleted));
}

// The status argument is 0 because the body test does not look at it.
void Network::CheckNetworkiOS(Completed onCompleted) {
  StartKept(platform::ProbeKind::PortalPage, ENetworkResponseType::ResponseContent, 0, platform::kPortalSuccessPage,
            std::move(onCompleted));
}

void Network::CheckConnection(Completed onCompleted) {
#if defined(__APPLE__)
  CheckNetworkiOS(std::move(onCompleted));
#else
  CheckNetworkAndroid(std::move(onCompleted));
#endif
}

void Network::StopCheckConnection() {
  // This ends the routine, not the request; an answer arriving later only fills the slot it
  // shares, which nobody reads any more.
  handle.Stop();
  handle = {};
}

bool Network::IsChecking() { return handle.IsRunning(); }

}  // namespace Vantor::C
