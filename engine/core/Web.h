#pragma once
// Asynchronous HTTP(S) requests, overlapping: natively on one background thread (libcurl's
// multi interface), in the web version through the browser's fetch. Each callback is delivered
// on the main thread through MainThread, i.e. during a later MainThread::Drain. TLS certificates
// and host names are always verified. The log names only the method, the host and the outcome,
// never the path or query (they may carry keys).
//
// In the web version the browser decides a few things: it follows redirects whatever
// followRedirects says, sets its own User-Agent, tells a TLS failure from any other failed
// connection not at all (both are WebErrorKind::Connection), and a page may only reach servers
// that allow it (CORS).
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class WebErrorKind { None, Timeout, Connection, Tls, HttpStatus, Other };
const char* ToString(WebErrorKind kind);

enum class WebMethod { Get, Post };

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
  WebMethod method = WebMethod::Get;
  std::string url;
  std::string body;         // POST only
  std::string contentType;  // POST only; sent as the Content-Type header when not empty
  WebHeaders headers;
  std::chrono::milliseconds timeout{10000};  // the whole request, connection included
  bool followRedirects = true;
};

struct WebResponse {
  long statusCode = 0;  // 0 when no HTTP answer arrived
  std::string body;     // also kept for an HTTP error status
  WebErrorKind error = WebErrorKind::None;
  std::string errorText;
  bool Ok() const { return error == WebErrorKind::None; }
};

using WebCallback = std::function<void(const WebResponse&)>;

class Web {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
  // Largest response body kept; a longer one fails with WebErrorKind::Other.
  static constexpr size_t kMaxBodyBytes = size_t(32) << 20;

  static void Get(std::string url, WebCallback onDone, std::chrono::milliseconds timeout = kDefaultTimeout,
                  WebHeaders headers = {});
  static void Post(std::string url, std::string body, std::string contentType, WebCallback onDone,
                   std::chrono::milliseconds timeout = kDefaultTimeout, WebHeaders headers = {});
  // Starts the request; callable from any thread. Every request gets exactly one callback.
  static void Send(WebRequest request, WebCallback onDone);

  // Requests queued or running.
  static size_t InFlight();

  // Cancels what is still queued or running (their callbacks report WebErrorKind::Other,
  // "cancelled"; natively it also joins the worker). A later Send starts afresh.
  static void Shutdown();

  // The host part of an absolute URL, scheme://[userinfo@]host[:port]..., as written (an IPv6
  // address in its brackets); "" when it does not parse. For log lines.
  static std::string HostOf(std::string_view url);
};

}  // namespace eng
