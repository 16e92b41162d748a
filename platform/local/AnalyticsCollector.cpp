#include "platform/local/AnalyticsCollector.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Web.h"
#include "platform/local/JsonlSink.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr const char* kContext = "Tracking";
constexpr std::chrono::milliseconds kFirstRetry{1000};
constexpr std::chrono::milliseconds kLongestRetry{5 * 60 * 1000};

// One queued event, read back from its line.
struct QueuedEvent {
  Json head;   // client_id, user_id when set, user_properties: what a batch must share
  Json event;  // name, params
  long long micros = 0;
};

std::optional<QueuedEvent> ReadQueueLine(std::string_view line, std::string& fault) {
  // The engine's parser first: it bounds the nesting and names where the text broke.
  if (const eng::JsonDocument checked = eng::ParseJson(line); !checked) {
    fault = checked.error;
    return std::nullopt;
  }
  const Json root = Json::parse(line.begin(), line.end(), nullptr, false);
  auto fail = [&fault](std::string why) {
    fault = std::move(why);
    return std::nullopt;
  };
  if (!root.is_object()) return fail("expected an object");
  const auto member = [&root](const char* key) { return root.contains(key) ? &root.at(key) : nullptr; };
  const Json* client = member("client_id");
  const Json* user = member("user_id");
  const Json* micros = member("timestamp_micros");
  const Json* properties = member("user_properties");
  const Json* events = member("events");
  if (!client || !client->is_string()) return fail("client_id: expected a string");
  if (user && !user->is_string()) return fail("user_id: expected a string");
  if (!micros || !micros->is_number_integer()) return fail("timestamp_micros: expected an integer");
  // An unsigned number past the signed 64-bit range would be sent as another (negative) time.
  if (micros->is_number_unsigned() && micros->get<uint64_t>() > uint64_t(LLONG_MAX))
    return fail("timestamp_micros: number out of range");
  if (!properties || !properties->is_object()) return fail("user_properties: expected an object");
  if (!events || !events->is_array() || events->size() != 1) return fail("events: expected one event");
  const Json& event = events->front();
  if (!event.is_object()) return fail("events[0]: expected an object");
  if (!event.contains("name") || !event["name"].is_string()) return fail("events[0].name: expected a string");
  if (!event.contains("params") || !event["params"].is_object()) return fail("events[0].params: expected an object");

  QueuedEvent queued;
  queued.head["client_id"] = *client;
  if (user) queued.head["user_id"] = *user;
  queued.head["user_properties"] = *properties;
  queued.event = Json{{"name", event["name"]}, {"params", event["params"]}};
  queued.micros = micros->get<long long>();
  return queued;
}

std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A parser's words about a hand-edited line can run long (a path per nesting level).
std::string Shortened(std::string text) {
  constexpr size_t kLongest = 160;
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

std::string Seconds(std::chrono::milliseconds wait) {
  const long long tenths = (wait.count() + 50) / 100;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

std::chrono::milliseconds CollectorRetryDelay(int failures) {
  std::chrono::milliseconds wait = kFirstRetry;
  for (int i = 1; i < failures && wait < kLongestRetry; ++i) wait *= 2;
  return std::min(wait, kLongestRetry);
}

CollectorVerdict JudgeCollectorAnswer(long statusCode) {
  if (statusCode >= 200 && statusCode < 300) return CollectorVerdict::Delivered;
  // 408 and 429 say "not now", not "never": the batch is tried again.
  if (statusCode >= 400 && statusCode < 500 && statusCode != 408 && statusCode != 429) return CollectorVerdict::Rejected;
  return CollectorVerdict::Retry;
}

std::string QueueLineFault(std::string_view line) {
  std::string fault;
  ReadQueueLine(line, fault);
  return fault;
}

CollectorBatch BuildCollectorBatch(const std::deque<std::string>& queue, size_t maxEvents) {
  CollectorBatch batch;
  Json request;
  std::string groupKey;
  for (const std::string& line : queue) {
    if (batch.events >= maxEvents) break;
    std::string fault;
    std::optional<QueuedEvent> queued = ReadQueueLine(line, fault);
    if (!queued) {
      if (batch.events > 0) break;  // the next batch starts with it and drops it
      ++batch.lines;
      continue;
    }
    const std::string key = Dump(queued->head);
    if (batch.events == 0) {
      groupKey = key;
      request["client_id"] = queued->head["client_id"];
      if (queued->head.contains("user_id")) request["user_id"] = queued->head["user_id"];
      request["timestamp_micros"] = queued->micros;
      request["user_properties"] = queued->head["user_properties"];
      request["events"] = Json::array();
    } else if (key != groupKey) {
      break;
    }
    queued->event["timestamp_micros"] = queued->micros;
    request["events"].push_back(std::move(queued->event));
    ++batch.lines;
    ++batch.events;
  }
  if (batch.events > 0) batch.body = Dump(request);
  return batch;
}

struct AnalyticsCollector::State : std::enable_shared_from_this<State> {
  LocalCollectorOptions options;
  std::string host;
  // Appends only; the queue file never rotates (its bound is max_queue_bytes, kept by rewriting).
  JsonlSink file{kQueueFileName, std::numeric_limits<std::uintmax_t>::max()};
  fs::path folder;  // the data folder the queue in memory came from; empty before the first load
  bool loaded = false;
  int generation = 0;  // a new one for each load, so an answer for another folder's queue is ignored
  std::deque<std::string> queue;
  std::uintmax_t queueBytes = 0;
  std::uintmax_t fileBytes = 0;
  bool inFlight = false;
  size_t inFlightLines = 0;
  Clock::time_point windowStart{};
  Clock::time_point retryAt{};
  bool overflowing = false;
  Figures counts;

  fs::path Path() const { return folder / kQueueFileName; }

  void EnsureLoaded() {
    const fs::path dir = eng::Paths::DataDir();
    if (!loaded || dir != folder) Load(dir);
  }

  void Load(const fs::path& dir) {
    file.Close();
    folder = dir;
    loaded = true;
    ++generation;
    queue.clear();
    queueBytes = 0;
    inFlightLines = 0;  // a request for the old folder may still be out; its answer is ignored
    const bool clean = ReadQueueFile();
    TrimToLimit();
    if (!clean) Rewrite();  // a cut-off last line would swallow the next event appended
    windowStart = Clock::now();
    if (!queue.empty())
      eng::Log::Info("Analytics: " + std::to_string(queue.size()) + " events left from an earlier run wait for " + host,
                     kContext);
  }

  // The waiting events of the file into `queue`; false when the file needs writing anew.
  bool ReadQueueFile() {
    std::error_code fault;
    if (!fs::is_regular_file(Path(), fault)) {
      fileBytes = 0;
      return true;
    }
    std::ifstream in(Path(), std::ios::binary);
    bool clean = true;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (std::string why = QueueLineFault(line); !why.empty()) {
        eng::Log::Warning(std::string(kQueueFileName) + " line " + std::to_string(number) + ": " + Shortened(why) + "; skipped", kContext);
        ++counts.damagedLines;
        clean = false;
        continue;
      }
      queueBytes += line.size() + 1;
      queue.push_back(std::move(line));
    }
    fileBytes = fs::file_size(Path(), fault);
    return clean && EndsWithNewline();
  }

  bool EndsWithNewline() const {
    std::ifstream in(Path(), std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return true;
    in.seekg(-1, std::ios::end);
    return in.get() == '\n';
  }

  // Drops the oldest waiting events (never the batch in flight, never the newest event) until
  // the queue fits its bound again.
  void TrimToLimit() {
    int dropped = 0;
    while (queueBytes > options.maxQueueBytes && queue.size() > inFlightLines + 1) {
      const auto oldest = queue.begin() + std::ptrdiff_t(inFlightLines);
      queueBytes -= oldest->size() + 1;
      queue.erase(oldest);
      ++dropped;
    }
    if (dropped == 0) return;
    counts.overflowed += dropped;
    if (!overflowing)
      eng::Log::Warning("Analytics queue is full (" + std::to_string(options.maxQueueBytes) +
                            " bytes): the oldest waiting events are dropped",
                        kContext);
    overflowing = true;
  }

  // Writes the queue file anew from memory, through a temporary file, so a kill leaves either
  // the old file or the new one.
  void Rewrite() {
    file.Close();
    const fs::path path = Path();
    fs::path temporary = path;
    temporary += ".new";
    bool written = false;
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      for (const std::string& line : queue) out << line << '\n';
      out.flush();
      written = out.good();
    }
    std::error_code fault;
    if (written) fs::rename(temporary, path, fault);
    if (written && !fault) {
      fileBytes = queueBytes;
      return;
    }
    fs::remove(temporary, fault);
    eng::Log::Warning(std::string(kQueueFileName) + " cannot be written anew at " + path.string() +
                          "; events already sent may be sent again after a restart",
                      kContext);
  }

  void Push(const std::string& line) {
    if (queue.size() == inFlightLines) windowStart = Clock::now();  // the first event of a new batch
    queue.push_back(line);
    queueBytes += line.size() + 1;
    if (file.Append(line)) fileBytes += line.size() + 1;
    TrimToLimit();
    // Dropped events stay in the file until it is written anew: do that before it grows past
    // twice the bound.
    if (fileBytes > 2 * options.maxQueueBytes) Rewrite();
  }

  void RemoveFront(size_t lines) {
    for (size_t i = 0; i < lines && !queue.empty(); ++i) {
      queueBytes -= queue.front().size() + 1;
      queue.pop_front();
    }
    overflowing = false;
    Rewrite();
  }

  bool Due(Clock::time_point now) const {
    if (counts.failures > 0) return now >= retryAt;
    return queue.size() >= size_t(options.batchSize) || now - windowStart >= options.flushInterval;
  }

  // `followFolder`: look whether the data folder changed first. Events do; the frame only
  // loads the queue once, so a folder that cannot be made is not a log line every frame.
  void Pump(bool followFolder) {
    if (inFlight) return;
    if (followFolder || !loaded) EnsureLoaded();
    if (queue.empty() || !Due(Clock::now())) return;
    Send();
  }

  void Send() {
    CollectorBatch batch = BuildCollectorBatch(queue, size_t(options.batchSize));
    if (batch.events == 0) {
      RemoveFront(batch.lines);  // nothing in them can be sent
      return;
    }
    inFlight = true;
    inFlightLines = batch.lines;
    eng::WebRequest request;
    request.method = eng::WebMethod::Post;
    request.url = options.url;
    request.body = std::move(batch.body);
    request.contentType = "application/json";
    request.timeout = options.timeout;
    eng::Web::Send(std::move(request), [self = shared_from_this(), events = batch.events,
                                        sentFor = generation](const eng::WebResponse& response) {
      self->OnAnswer(response, events, sentFor);
    });
  }

  void OnAnswer(const eng::WebResponse& response, size_t events, int sentFor) {
    inFlight = false;
    const size_t lines = inFlightLines;
    inFlightLines = 0;
    if (sentFor != generation) return;
    const std::string status = "HTTP " + std::to_string(response.statusCode);
    switch (JudgeCollectorAnswer(response.statusCode)) {
      case CollectorVerdict::Delivered:
        counts.delivered += int(events);
        counts.failures = 0;
        RemoveFront(lines);
        eng::Log::Info("Analytics: " + std::to_string(events) + " events sent to " + host, kContext);
        break;
      case CollectorVerdict::Rejected:
        counts.rejected += int(events);
        counts.failures = 0;
        RemoveFront(lines);
        eng::Log::Warning("Analytics batch of " + std::to_string(events) + " events rejected by " + host + " (" + status +
                              "); dropped",
                          kContext);
        break;
      case CollectorVerdict::Retry: {
        ++counts.failures;
        const auto wait = CollectorRetryDelay(counts.failures);
        retryAt = Clock::now() + wait;
        // The error kind only: the transport's own text may repeat the address.
        const std::string why = response.statusCode ? status : eng::ToString(response.error);
        eng::Log::Warning("Analytics batch to " + host + " failed (" + why + "); next try in " + Seconds(wait), kContext);
        break;
      }
    }
    windowStart = Clock::now();
  }
};

AnalyticsCollector::AnalyticsCollector(LocalCollectorOptions options) : state_(std::make_shared<State>()) {
  state_->options = std::move(options);
  state_->options.batchSize = std::max(state_->options.batchSize, 1);
  state_->host = eng::Web::HostOf(state_->options.url);
  eng::Log::Info("Analytics events also go to the collector at " + state_->host, kContext);
  EnsureFrameHook();
}

AnalyticsCollector::~AnalyticsCollector() {
  if (!hookAlive_.expired()) eng::Engine::Get().RemoveHook(hookId_);
}

void AnalyticsCollector::EnsureFrameHook() {
  if (!hookAlive_.expired()) return;
  auto alive = std::make_shared<int>(0);
  hookAlive_ = alive;
  std::weak_ptr<State> state = state_;
  hookId_ = eng::Engine::Get().AddHook(eng::LoopPoint::PostFrame, [alive, state] {
    if (auto live = state.lock()) live->Pump(false);
  });
}

void AnalyticsCollector::Enqueue(const std::string& requestLine) {
  EnsureFrameHook();  // a reset engine dropped it
  state_->EnsureLoaded();
  state_->Push(requestLine);
  state_->Pump(false);
}

void AnalyticsCollector::Pump() {
  EnsureFrameHook();
  state_->Pump(true);
}

AnalyticsCollector::Figures AnalyticsCollector::Counts() const {
  Figures figures = state_->counts;
  figures.waiting = state_->queue.size();
  figures.inFlight = state_->inFlight;
  return figures;
}

std::filesystem::path AnalyticsCollector::QueuePath() const { return eng::Paths::DataDir() / kQueueFileName; }

}  // namespace platform
