/*
 * Builds web requests, refuses those whose headers could not be sent, and hands the rest to the
 * transport's Start. Finish is the common end of a request: it cuts the URL's path and query out
 * of the error text, logs one line with the host and the time taken, and posts the callback to the
 * main thread. A refused request goes through Finish too, so its caller hears of the failure in
 * the same way. ParseAuthority does the URL splitting, and HostOf relies on it to keep the rest of
 * the URL out of the log.
 */
#include "engine/core/Web.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/WebTransport.h"

namespace eng {
namespace webtransport {
namespace {

bool IsTokenChar(char c) {
  constexpr std::string_view kTokenMarks = "!#$%&'*+-.^_`|~";
  // std::isalnum is undefined for negative values, which a plain char can hold for bytes from 0x80
  // up, hence the cast here and in the checks below.
  return std::isalnum(static_cast<unsigned char>(c)) || kTokenMarks.find(c) != std::string_view::npos;
}

// A header name is an HTTP token: browsers refuse anything else, and a server would misread it.
bool IsHeaderName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!IsTokenChar(c)) return false;
  return true;
}

// A header value may not end the header line early.
bool IsHeaderValue(std::string_view value) {
  // The length is spelled out because the literal contains a NUL; without it the view would end
  // before that character and NUL would be let through.
  constexpr std::string_view kLineEnders("\r\n\0", 3);
  return value.find_first_of(kLineEnders) == std::string_view::npos;
}

// Why the request cannot be sent as given; empty when it can.
std::string Unsendable(const WebRequest& request) {
  // Stops at the first bad header. The message does not quote the name or value, so a key carried
  // in a header does not reach the log this way.
  for (auto& [name, value] : request.headers)
    if (!IsHeaderName(name) || !IsHeaderValue(value)) return "invalid header name or value";
  if (!IsHeaderValue(request.contentType)) return "invalid content type";
  return {};
}

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Bytes from 0x80 up pass without a check that they form valid UTF-8. A percent sign is not in the
// set, so escaped host names are refused.
bool IsHostNameChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || byte >= 0x80;  // UTF-8 names too
}

// The dot allows an embedded IPv4 tail, as in ::ffff:1.2.3.4. This tests characters only, not the
// grammar of the address.
bool IsIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

// Digits of a port number; an empty port is allowed (the scheme's own is meant).
bool IsPort(std::string_view digits) {
  long value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
    // Checked after each digit, so a long run of digits cannot overflow: the value is at most
    // 65535 before it is multiplied again. 65536 is refused at its last digit.
    if (value > 65535) return false;
  }
  return true;
}

// Splits host[:port] (the part after any user info); nullopt when it is not one.
std::optional<std::string_view> HostOfHostPort(std::string_view hostPort) {
  std::string_view host;
  std::string_view rest;
  // An IPv6 address has colons of its own, so it must stand in brackets to be told apart from a
  // port. For [::1]:8080 the host is [::1], brackets kept, and the rest is :8080.
  if (!hostPort.empty() && hostPort.front() == '[') {
    const size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = hostPort.substr(0, close + 1);
    // The host holds at least the two brackets, so the subtraction cannot wrap. An empty pair
    // gives an empty address, which the colon test below refuses.
    const std::string_view address = host.substr(1, host.size() - 2);
    for (char c : address)
      if (!IsIpv6Char(c)) return std::nullopt;
    if (address.find(':') == std::string_view::npos) return std::nullopt;
    rest = hostPort.substr(close + 1);
  } else {
    // Splits at the first colon. An unbracketed ::1 therefore has an empty host and is refused,
    // and a:b:80 leaves :b:80, which fails as a port.
    const size_t colon = hostPort.find(':');
    host = hostPort.substr(0, colon);
    if (host.empty()) return std::nullopt;
    for (char c : host)
      if (!IsHostNameChar(c)) return std::nullopt;
    rest = colon == std::string_view::npos ? std::string_view() : hostPort.substr(colon);
  }
  // Whatever follows the host must be a port, so [::1]x is refused, while a trailing colon alone
  // is accepted.
  if (!rest.empty() && (rest.front() != ':' || !IsPort(rest.substr(1)))) return std::nullopt;
  return host;
}

// Error texts rarely quote the URL, but a quoted path or query may carry keys: they become "/...".
std::string Redacted(std::string text, std::string_view url) {
  const size_t scheme = url.find("://");
  // The search starts behind the "://", or its slashes would be taken for the start of the path.
  const size_t pathStart = url.find_first_of("/?#", scheme == std::string_view::npos ? 0 : scheme + 3);
  // A lone slash has nothing to hide, and replacing it would spoil every slash in the message.
  if (pathStart == std::string_view::npos || url.size() - pathStart < 2) return text;
  const std::string secretPart(url.substr(pathStart));
  for (size_t at = text.find(secretPart); at != std::string::npos; at = text.find(secretPart, at))
    text.replace(at, secretPart.size(), "/...");
  return text;
}

void Report(const PendingRequest& pending, const WebResponse& response) {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pending.started).count();
  const std::string head = std::string(MethodName(pending.request.method)) + " " + Web::HostOf(pending.request.url);
  if (response.Ok())
    Log::Info(head + ": " + std::to_string(response.statusCode) + " (" + std::to_string(elapsed) + " ms)", kLogTag);
  else
    Log::Warning(head + " failed: " + ToString(response.error) + ", " + response.errorText + " (" +
                     std::to_string(elapsed) + " ms)",
                 kLogTag);
}

// The lambda takes over both the callback and the response, so nothing in it refers to the
// PendingRequest, which may be gone when it runs.
void Deliver(WebCallback onDone, WebResponse response) {
  // A request may be sent without a callback; its outcome has already been logged by Report.
  if (!onDone) return;
  MainThread::Post([onDone = std::move(onDone), response = std::move(response)] { onDone(response); });
}

}  // namespace

// The result holds views into url, so the text behind url must outlive it. The host comes without
// user info or port.
std::optional<UrlAuthority> ParseAuthority(std::string_view url) {
  const size_t schemeEnd = url.find("://");
  // Refusing an empty scheme here is also what makes the front() call below valid.
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  const std::string_view scheme = url.substr(0, schemeEnd);
  if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return std::nullopt;
  for (char c : scheme)
    if (!IsSchemeChar(c)) return std::nullopt;
  std::string_view authority = url.substr(schemeEnd + 3);
  // Cut at the path, query or fragment before looking for '@'. Otherwise an '@' in a query would
  // pass for the end of the user info, and the text after it for the host.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // The last '@' counts, so in u:p@q@host the user info is u:p@q and the host is still found.
  const size_t userInfoEnd = authority.rfind('@');
  if (userInfoEnd != std::string_view::npos) authority.remove_prefix(userInfoEnd + 1);
  const auto host = HostOfHostPort(authority);
  if (!host) return std::nullopt;
  return UrlAuthority{scheme, *host};
}

const char* MethodName(WebMethod method) { return method == WebMethod::Post ? "POST" : "GET"; }

std::chrono::milliseconds EffectiveTimeout(std::chrono::milliseconds requested) {
  // Zero and negative timeouts both mean the default, not "no waiting" or "no limit".
  return requested.count() > 0 ? requested : Web::kDefaultTimeout;
}

WebResponse Failure(WebErrorKind kind, std::string text) {
  WebResponse response;
  response.error = kind;
  response.errorText = std::move(text);
  return response;
}

std::string HttpStatusText(long statusCode) { return "HTTP status " + std::to_string(statusCode); }

std::string BodyTooLargeText() {
  return "response body larger than " + std::to_string(Web::kMaxBodyBytes) + " bytes";
}

// Call once per request, since the callback is moved out of pending. Redaction comes first because
// both the log line and the callback's response carry the error text, and Report must read the
// response before it is moved away.
void Finish(PendingRequest& pending, WebResponse response) {
  response.errorText = Redacted(std::move(response.errorText), pending.request.url);
  Report(pending, response);
  Deliver(std::move(pending.onDone), std::move(response));
}

}  // namespace webtransport

const char* ToString(WebErrorKind kind) {
  switch (kind) {
    case WebErrorKind::None: return "none";
    case WebErrorKind::Timeout: return "timeout";
    case WebErrorKind::Connection: return "connection";
    case WebErrorKind::Tls: return "TLS";
    case WebErrorKind::HttpStatus: return "HTTP status";
    case WebErrorKind::Other: return "other";
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so compilers
  // can warn when a new kind lacks a case.
  return "other";
}

void Web::Get(std::string url, WebCallback onDone, std::chrono::milliseconds timeout, WebHeaders headers) {
  // The method is not set here, so this relies on the default in WebRequest, whereas Post sets its
  // own.
  WebRequest request;
  request.url = std::move(url);
  request.timeout = timeout;
  request.headers = std::move(headers);
  Send(std::move(request), std::move(onDone));
}

void Web::Post(std::string url, std::string body, std::string contentType, WebCallback onDone,
               std::chrono::milliseconds timeout, WebHeaders headers) {
  WebRequest request;
  request.method = WebMethod::Post;
  request.url = std::move(url);
  request.body = std::move(body);
  request.contentType = std::move(contentType);
  request.timeout = timeout;
  request.headers = std::move(headers);
  Send(std::move(request), std::move(onDone));
}

void Web::Send(WebRequest request, WebCallback onDone) {
  // The request and callback move into pending before the check, so the refused path and the
  // started one both have what they need to report back.
  webtransport::PendingRequest pending{std::move(request), std::move(onDone)};
  if (std::string problem = webtransport::Unsendable(pending.request); !problem.empty()) {
    // The request never reaches Start; the caller gets an error of kind Other, with the problem as
    // its text.
    webtransport::Finish(pending, webtransport::Failure(WebErrorKind::Other, std::move(problem)));
    return;
  }
  webtransport::Start(std::move(pending));
}

size_t Web::InFlight() { return webtransport::InFlight(); }

void Web::Shutdown() { webtransport::Stop(); }

std::string Web::HostOf(std::string_view url) {
  const auto authority = webtransport::ParseAuthority(url);
  // Returns a copy, so the result does not depend on url staying alive. The host keeps its
  // spelling, with no change of case, and a URL that cannot be parsed gives an empty string.
  return authority ? std::string(authority->host) : std::string();
}

}  // namespace eng
