// Web requests in the web version: the browser's fetch, through emscripten's fetch API. The page
// runs on one thread and the browser calls the handlers below from its event loop on that same
// thread, so nothing here locks.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WebTransport.h"

namespace eng::webtransport {
namespace {

// The browser says only "no answer", whether the time ran out or the connection failed; one
// that ends this close to the time limit (its clock may be coarse) counts as a timeout.
constexpr std::chrono::milliseconds kTimerSlack{50};

using RequestId = std::uintptr_t;  // carried to the handlers as the fetch's userData
using Requests = std::map<RequestId, std::unique_ptr<PendingRequest>>;

// Requests whose fetch has not ended yet. The fetch reads the body from the request's memory
// until it ends, so a cancelled request waits among the abandoned ones until then.
struct Registry {
  RequestId nextId = 1;
  Requests running;    // the caller still waits for these
  Requests abandoned;  // cancelled: already answered, the browser not yet done
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::unique_ptr<PendingRequest> TakeOut(Requests& requests, RequestId id) {
  const auto found = requests.find(id);
  if (found == requests.end()) return nullptr;
  std::unique_ptr<PendingRequest> pending = std::move(found->second);
  requests.erase(found);
  return pending;
}

bool IsHttpScheme(std::string_view scheme) {
  std::string lower(scheme);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower == "http" || lower == "https";
}

// The browser would read anything else as an address on the page's own site, or throw.
bool IsAbsoluteHttpUrl(std::string_view url) {
  const auto authority = ParseAuthority(url);
  return authority && IsHttpScheme(authority->scheme);
}

void WarnOnceThatRedirectsAreFollowed() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  Log::Warning("the browser follows redirects; a request asking not to is sent all the same", kLogTag);
}

WebResponse Outcome(const emscripten_fetch_t& fetch, const PendingRequest& pending) {
  if (fetch.status == 0) {
    const auto limit = EffectiveTimeout(pending.request.timeout);
    if (Clock::now() - pending.started + kTimerSlack >= limit)
      return Failure(WebErrorKind::Timeout, "no answer within " + std::to_string(limit.count()) + " ms");
    return Failure(WebErrorKind::Connection, "no answer (server unreachable, or the browser refused the request)");
  }
  WebResponse response;
  response.statusCode = fetch.status;
  if (fetch.numBytes > Web::kMaxBodyBytes) {
    response.error = WebErrorKind::Other;
    response.errorText = BodyTooLargeText();
    return response;
  }
  if (fetch.data) response.body.assign(fetch.data, size_t(fetch.numBytes));
  if (response.statusCode >= 400) {
    response.error = WebErrorKind::HttpStatus;
    response.errorText = HttpStatusText(response.statusCode);
  }
  return response;
}

// Both onsuccess (status 2xx) and onerror (anything else) end here, once per fetch. The fetch is
// closed only now that it is done: closing a running one frees it while the browser's request
// goes on and later writes into the freed memory.
void OnFetchEnded(emscripten_fetch_t* fetch) {
  Registry& registry = TheRegistry();
  const auto id = reinterpret_cast<RequestId>(fetch->userData);
  if (std::unique_ptr<PendingRequest> pending = TakeOut(registry.running, id)) {
    WebResponse response = Outcome(*fetch, *pending);
    emscripten_fetch_close(fetch);
    Finish(*pending, std::move(response));
  } else if (TakeOut(registry.abandoned, id)) {
    emscripten_fetch_close(fetch);
  }
}

// The header array the fetch API takes: name, value, name, value, ..., nullptr. It points into
// the request, which outlives the call that starts the fetch (the fetch copies the texts then).
class HeaderArray {
 public:
  explicit HeaderArray(const WebRequest& request) {
    if (request.method == WebMethod::Post && !request.contentType.empty())
      Add("Content-Type", request.contentType.c_str());
    for (auto& [name, value] : request.headers) Add(name.c_str(), value.c_str());
    pointers_.push_back(nullptr);
  }
  const char* const* Get() const { return pointers_.size() > 1 ? pointers_.data() : nullptr; }

 private:
  void Add(const char* name, const char* value) {
    pointers_.push_back(name);
    pointers_.push_back(value);
  }
  std::vector<const char*> pointers_;
};

// Hands the request to the browser; false when it would not take it.
bool StartFetch(RequestId id, const WebRequest& request) {
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strncpy(attributes.requestMethod, MethodName(request.method), sizeof attributes.requestMethod - 1);
  attributes.userData = reinterpret_cast<void*>(id);
  attributes.onsuccess = &OnFetchEnded;
  attributes.onerror = &OnFetchEnded;
  // REPLACE: straight to the network, never through the fetch API's IndexedDB cache.
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attributes.timeoutMSecs = static_cast<unsigned long>(EffectiveTimeout(request.timeout).count());
  const HeaderArray headers(request);
  attributes.requestHeaders = headers.Get();
  if (request.method == WebMethod::Post && !request.body.empty()) {
    attributes.requestData = request.body.data();
    attributes.requestDataSize = request.body.size();
  }
  return emscripten_fetch(&attributes, request.url.c_str()) != nullptr;
}

}  // namespace

void Start(PendingRequest pending) {
  if (!IsAbsoluteHttpUrl(pending.request.url)) {
    Finish(pending, Failure(WebErrorKind::Other, "not an absolute http or https URL"));
    return;
  }
  if (!pending.request.followRedirects) WarnOnceThatRedirectsAreFollowed();
  Registry& registry = TheRegistry();
  const RequestId id = registry.nextId++;
  const PendingRequest& request = *(registry.running[id] = std::make_unique<PendingRequest>(std::move(pending)));
  // A fetch that fails at once has already been answered from within StartFetch, and `request`
  // is gone by then: only the registry tells whether it still waits.
  if (!StartFetch(id, request.request)) {
    if (std::unique_ptr<PendingRequest> refused = TakeOut(registry.running, id))
      Finish(*refused, Failure(WebErrorKind::Other, "the browser did not start the request"));
  }
}

size_t InFlight() { return TheRegistry().running.size(); }

void Stop() {
  Registry& registry = TheRegistry();
  Requests cancelled = std::move(registry.running);
  registry.running.clear();
  for (auto& [id, pending] : cancelled) {
    Finish(*pending, Failure(WebErrorKind::Other, "cancelled"));
    registry.abandoned.emplace(id, std::move(pending));
  }
}

}  // namespace eng::webtransport

#endif  // __EMSCRIPTEN__
