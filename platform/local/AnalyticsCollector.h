#pragma once
// Sends analytics events to a collector by HTTP POST, in batches, through a queue on disk.
//
// Each event arrives as its collection request line (one event, as analytics.jsonl has it) and
// is appended to analytics-queue.jsonl in the data folder at once, so a later start with the
// same folder sends what this run could not. One request is in flight at a time; it starts in
// a pump (each frame, and after each event) once a batch's worth of events waits or the flush
// interval has passed since the first of them came in. A request body is one collection
// request whose "events" hold up to batch_size consecutive events that share client_id,
// user_id and user_properties (a change of any starts the next batch), each event with its
// own "timestamp_micros".
//
// The answer decides: a 2xx removes the batch from the queue; a 4xx other than 408 and 429
// drops it as rejected (logged, counted), so one bad batch never blocks the rest; anything else
// (no answer, a timeout, a 5xx, 408, 429) keeps it and waits 1 s before the next try, doubling
// up to 5 min, back to none once an answer removes the batch. The queue file is appended to as
// events come, and written anew (through a temporary file) after a batch leaves or before it
// grows past twice max_queue_bytes; past that bound the oldest waiting events are dropped,
// counted and logged. A damaged queue line is logged with its line number and skipped. Logs
// name the collector's host only, never its path, query or credentials.
//
// Main thread only; no threads of its own (answers come through the engine's web requests).
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Services.h"

namespace platform {

// The wait after `failures` failed tries in a row (1 or more): 1 s, doubling, at most 5 min.
std::chrono::milliseconds CollectorRetryDelay(int failures);

// What a collector's answer means for the batch it answers.
enum class CollectorVerdict { Delivered, Rejected, Retry };
CollectorVerdict JudgeCollectorAnswer(long statusCode);

// One request built from the front of the queue.
struct CollectorBatch {
  std::string body;   // the collection request, empty when no line could be read
  size_t lines = 0;   // queue lines it stands for (events, and any unreadable line skipped)
  size_t events = 0;  // events in the body
};

// Builds a request from the first lines of `queue`: up to `maxEvents` events that share
// client_id, user_id and user_properties with the first.
CollectorBatch BuildCollectorBatch(const std::deque<std::string>& queue, size_t maxEvents);

// Why `line` is no queued event ("events: expected one event", ...); empty when it is one.
std::string QueueLineFault(std::string_view line);

class AnalyticsCollector {
 public:
  static constexpr const char* kQueueFileName = "analytics-queue.jsonl";

  explicit AnalyticsCollector(LocalCollectorOptions options);
  ~AnalyticsCollector();
  AnalyticsCollector(const AnalyticsCollector&) = delete;
  AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

  // Queues one event's collection request line, then pumps.
  void Enqueue(const std::string& requestLine);
  // Starts a request when one is due; the engine's frame calls it too.
  void Pump();

  struct Figures {
    size_t waiting = 0;    // events in the queue, the batch in flight included
    int delivered = 0;     // events the collector took (2xx)
    int rejected = 0;      // events of batches it refused (4xx)
    int overflowed = 0;    // events dropped because the queue was full
    int damagedLines = 0;  // queue lines skipped as unreadable
    int failures = 0;      // failed tries in a row
    bool inFlight = false;
  };
  Figures Counts() const;
  std::filesystem::path QueuePath() const;

 private:
  struct State;
  void EnsureFrameHook();

  std::shared_ptr<State> state_;  // shared with the request in flight
  std::weak_ptr<int> hookAlive_;  // expires when the engine that runs the hook is reset
  int hookId_ = 0;
};

}  // namespace platform
