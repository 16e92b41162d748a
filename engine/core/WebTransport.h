#pragma once
// What Web.cpp shares with the transport of each build: WebCurl.cpp (libcurl on a worker
// thread, native) and WebFetch.cpp (the browser's fetch, web version). Internal to the engine.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Web.h"

namespace eng::webtransport {

using Clock = std::chrono::steady_clock;

inline constexpr const char* kLogTag = "Web";

// One request from Send to its callback.
struct PendingRequest {
  WebRequest request;
  WebCallback onDone;
  Clock::time_point started = Clock::now();
};

// The scheme and host of an absolute URL, scheme://[userinfo@]host[:port][/path][?query][#fragment];
// views into the URL. The host keeps an IPv6 address's brackets.
struct UrlAuthority {
  std::string_view scheme;
  std::string_view host;
};
std::optional<UrlAuthority> ParseAuthority(std::string_view url);

const char* MethodName(WebMethod method);
// The request's time limit, the default one when it names none.
std::chrono::milliseconds EffectiveTimeout(std::chrono::milliseconds requested);

WebResponse Failure(WebErrorKind kind, std::string text);
std::string HttpStatusText(long statusCode);
std::string BodyTooLargeText();

// Logs the outcome (method, host, result, time; never the path or query) and hands the response
// to the request's callback on the main thread. Callable from any thread.
void Finish(PendingRequest& pending, WebResponse response);

// The transport of this build. Start receives requests whose headers were checked; each gets
// exactly one Finish. Stop finishes what is still running with "cancelled".
void Start(PendingRequest pending);
size_t InFlight();
void Stop();

}  // namespace eng::webtransport
