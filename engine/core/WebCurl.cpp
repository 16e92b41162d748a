// Web requests in the native build: libcurl's multi interface on one background thread, so
// requests overlap.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/WebTransport.h"

namespace eng::webtransport {
namespace {

// Passed as CURLOPT_MAXREDIRS. An eleventh redirect ends the transfer with
// CURLE_TOO_MANY_REDIRECTS, which Classify reports as Other.
constexpr int kMaxRedirects = 10;
constexpr int kIdlePollMs = 1000;  // the worker also wakes at once on new work or shutdown

// One request and its libcurl handles.
struct Transfer {
  // libcurl reads the URL's request body straight from here and writes into received and
  // errorBuffer, so a Transfer must keep its address while the transfer runs. The unique_ptr that
  // holds it may move, the object may not.
  PendingRequest pending;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string received;
  bool bodyTooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The easy handle must already be out of the multi handle here; CollectFinished and CancelAll
  // remove it first. The header list is freed after the handle that refers to it. Both may still
  // be null when Configure failed, and curl_slist_free_all accepts null.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
  }
};

// libcurl calls this on the worker thread for each piece of the body, from within
// curl_multi_perform. A body of exactly 33554432 bytes (32 MiB) is kept. With 33554000 bytes
// received, a piece of 1000 would make 33555000, so the whole piece is refused and the transfer
// ends.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->received.size() + bytes > Web::kMaxBodyBytes) {
    transfer->bodyTooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  transfer->received.append(data, bytes);
  return bytes;
}

// Looks only at how the transfer itself went. An answer such as 404 is still CURLE_OK, so Outcome
// adds HttpStatus afterwards.
WebErrorKind Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK: return WebErrorKind::None;
    case CURLE_OPERATION_TIMEDOUT: return WebErrorKind::Timeout;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return WebErrorKind::Connection;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return WebErrorKind::Tls;
    default: return WebErrorKind::Other;
  }
}

// EffectiveTimeout has to run first, because libcurl takes a timeout of 0 as no limit for the
// whole request.
long Milliseconds(std::chrono::milliseconds value) { return long(EffectiveTimeout(value).count()); }

// Fills the easy handle; false when libcurl cannot make one.
bool Configure(Transfer& transfer) {
  const WebRequest& request = transfer.pending.request;
  transfer.easy = curl_easy_init();
  if (!transfer.easy) return false;
  CURL* easy = transfer.easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  // Keeps libcurl from using signals for its timeouts, which would not be safe in a process with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeout));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.timeout));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes libcurl check that the certificate was issued for the host in the URL;
  // VERIFYPEER alone checks only the chain of trust.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Applies the same scheme limit to redirect targets, so a server cannot send the request on to a
  // file or FTP address.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(kMaxRedirects));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  const std::string userAgent = AppIdentity::Current().name + "/1.0";  // libcurl keeps its own copy
  curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());

  curl_slist* headers = nullptr;
  auto addHeader = [&headers](const std::string& line) {
    // curl_slist_append returns null on failure and leaves the old list as it was, so the old head
    // is kept rather than overwritten and leaked.
    if (curl_slist* grown = curl_slist_append(headers, line.c_str())) headers = grown;
  };
  if (request.method == WebMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS; the body stays in transfer.pending until the transfer is
    // done. The explicit size lets it hold zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    if (!request.contentType.empty()) addHeader("Content-Type: " + request.contentType);
    addHeader("Expect:");  // no 100-continue round trip for small bodies
  }
  for (auto& [name, value] : request.headers) addHeader(name + ": " + value);
  // The handle only points to the list, so the Transfer owns it and frees it in its destructor.
  transfer.headerList = headers;
  if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  return true;
}

// Moves the body out of the transfer, so call it once, after the transfer has ended. The size
// check comes first because WriteBody's refusal reaches libcurl as a plain write error. A 404
// arrives with CURLE_OK and becomes HttpStatus with its body kept; a 302 that was not followed
// counts as success.
WebResponse Outcome(Transfer& transfer, CURLcode code) {
  WebResponse response;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
  response.body = std::move(transfer.received);
  response.error = Classify(code);
  if (transfer.bodyTooLarge) {
    response.error = WebErrorKind::Other;
    response.errorText = BodyTooLargeText();
  } else if (code != CURLE_OK) {
    // The buffer starts zeroed, so an empty one means libcurl gave no details and the general text
    // for the code is used.
    response.errorText = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
  } else if (response.statusCode >= 400) {
    response.error = WebErrorKind::HttpStatus;
    response.errorText = HttpStatusText(response.statusCode);
  }
  return response;
}

void Complete(std::unique_ptr<Transfer> transfer, WebResponse response) {
  Finish(transfer->pending, std::move(response));
}

// The global setup must happen once, before the first handle is made. It runs from Worker::Start,
// so a program that sends no request never does it.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The worker: one thread and one multi handle for every transfer.
class Worker {
 public:
  Worker() {
    // The worker posts to the main-thread queue and logs until it is joined; touching both here
    // makes them outlive this object at process exit.
    MainThread::Pending();
    Log::InfoEnabled();
  }
  ~Worker() { Stop(); }

  // Callable from any thread. The first request, or the first after Stop, also creates the multi
  // handle and the thread. A request that arrives while Stop is waiting is answered as cancelled
  // on the calling thread, after the lock is released.
  void Enqueue(std::unique_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex_);
      if (!stopping_) {
        if (!multi_) Start();
        queued_.push_back(std::move(transfer));
        curl_multi_wakeup(multi_);
        return;
      }
    }
    Complete(std::move(transfer), Failure(WebErrorKind::Other, "cancelled"));  // arrived during shutdown
  }

  size_t InFlight() {
    std::lock_guard lock(mutex_);
    return queued_.size() + runningCount_;
  }

  // Does nothing when no worker was started. The lock is let go before the join because the worker
  // needs it in TakeQueued and CancelAll; holding it would deadlock. The multi handle is freed
  // only after the join, and clearing stopping_ lets a later Enqueue start again.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      if (!multi_) return;
      stopping_ = true;
      curl_multi_wakeup(multi_);
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    stopping_ = false;
  }

 private:
  void Start() {  // with mutex_ held
    InitCurlOnce();
    // Set before the thread exists, so Run can use multi_ without the lock until Stop has joined
    // it.
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }

  void Run() {
    std::vector<std::unique_ptr<Transfer>> active;
    while (true) {
      if (!TakeQueued(active)) break;
      int stillRunning = 0;
      curl_multi_perform(multi_, &stillRunning);
      CollectFinished(active);
      // A wakeup sent before this call is not lost: it makes the next poll return at once. A
      // request queued just after TakeQueued therefore does not wait out the second.
      curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
    }
    CancelAll(active);
  }

  // Moves newly queued transfers into the multi handle; false once shutdown was asked for.
  bool TakeQueued(std::vector<std::unique_ptr<Transfer>>& active) {
    std::deque<std::unique_ptr<Transfer>> incoming;
    {
      std::lock_guard lock(mutex_);
      // Checked before the swap, so requests still queued at shutdown stay in queued_ for
      // CancelAll to answer.
      if (stopping_) return false;
      incoming.swap(queued_);
      // Counted under the same lock as the swap, so InFlight never sees a request in neither
      // place.
      runningCount_ += incoming.size();
    }
    for (auto& transfer : incoming) {
      if (!Configure(*transfer)) {
        Complete(std::move(transfer), Failure(WebErrorKind::Other, "cannot create a transfer"));
        CountDone();
        continue;
      }
      curl_multi_add_handle(multi_, transfer->easy);
      active.push_back(std::move(transfer));
    }
    return true;
  }

  void CollectFinished(std::vector<std::unique_ptr<Transfer>>& active) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      // The message is no longer valid once its handle is removed from the multi handle, so the
      // handle and the result are copied first.
      const CURLcode code = message->data.result;
      curl_multi_remove_handle(multi_, easy);
      for (auto it = active.begin(); it != active.end(); ++it) {
        if ((*it)->easy != easy) continue;
        std::unique_ptr<Transfer> transfer = std::move(*it);
        active.erase(it);
        WebResponse response = Outcome(*transfer, code);
        Complete(std::move(transfer), std::move(response));
        CountDone();
        break;
      }
    }
  }

  // Last step of the worker thread. stopping_ is set by now, so Enqueue adds nothing after the
  // swap and each remaining request gets its answer here. Handles leave the multi handle before
  // their Transfer is destroyed.
  void CancelAll(std::vector<std::unique_ptr<Transfer>>& active) {
    std::deque<std::unique_ptr<Transfer>> queued;
    {
      std::lock_guard lock(mutex_);
      queued.swap(queued_);
    }
    for (auto& transfer : active) {
      curl_multi_remove_handle(multi_, transfer->easy);
      Complete(std::move(transfer), Failure(WebErrorKind::Other, "cancelled"));
    }
    for (auto& transfer : queued) Complete(std::move(transfer), Failure(WebErrorKind::Other, "cancelled"));
    std::lock_guard lock(mutex_);
    runningCount_ = 0;
  }

  void CountDone() {
    std::lock_guard lock(mutex_);
    --runningCount_;
  }

  // Guards queued_, runningCount_ and stopping_, which the worker and the callers share. The list
  // of active transfers belongs to Run alone and needs no lock.
  std::mutex mutex_;
  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::deque<std::unique_ptr<Transfer>> queued_;
  size_t runningCount_ = 0;
  bool stopping_ = false;
};

// Created on first use, also by InFlight or Stop, but the thread itself starts only with the first
// request.
Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void Start(PendingRequest pending) {
  auto transfer = std::make_unique<Transfer>();
  transfer->pending = std::move(pending);
  TheWorker().Enqueue(std::move(transfer));
}

size_t InFlight() { return TheWorker().InFlight(); }

void Stop() { TheWorker().Stop(); }

}  // namespace eng::webtransport

#endif  // __EMSCRIPTEN__
