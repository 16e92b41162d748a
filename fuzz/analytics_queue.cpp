// The analytics queue kept on disk (analytics-queue.jsonl) and the user properties kept in the
// settings store, as the next start reads them.
//
// The input is a queue file. Every line that reads is kept, in its order; every other line that
// is not blank is skipped with a warning naming its number. When one was skipped (or the last
// line has no line break) the file is written anew with just the kept lines, so an event
// appended next stands on its own line; otherwise it is left as it was. The file read again
// loses nothing more, and the first batch made from the kept lines carries their events as
// they are.
//
// The input is also the stored user properties. Setting one more keeps every text property
// the stored object held; a member that is not a text is dropped with a warning naming it.
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/LocalServices.h"
#include "platform/local/AnalyticsCollector.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using platform::AnalyticsCollector;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The file's lines as the queue reads them: split at line breaks, one CR before a break dropped.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// Never sends: no batch fills and the wait for one never runs out while an input runs.
platform::LocalCollectorOptions NeverDue() {
  return {.url = "http://127.0.0.1:9/collect",
          .batchSize = 1 << 30,
          .flushInterval = std::chrono::hours(24),
          .maxQueueBytes = std::uintmax_t{1} << 30};
}

std::deque<std::string> KeptLines(const std::vector<std::string>& lines, std::vector<size_t>& skippedNumbers) {
  std::deque<std::string> kept;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (platform::QueueLineFault(lines[i]).empty())
      kept.push_back(lines[i]);
    else
      skippedNumbers.push_back(i + 1);
  }
  return kept;
}

std::string Joined(const std::deque<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The first batch holds the first kept lines' events, each as its line has it.
void CheckBatch(const std::deque<std::string>& kept) {
  const platform::CollectorBatch batch = platform::BuildCollectorBatch(kept, 25);
  FUZZ_CHECK(batch.events == batch.lines && batch.events <= 25 && batch.events <= kept.size());
  if (kept.empty()) return;
  FUZZ_CHECK(batch.events >= 1);
  const Json body = Json::parse(batch.body, nullptr, false);
  FUZZ_CHECK(body.is_object() && body["events"].size() == batch.events);
  for (size_t i = 0; i < batch.events; ++i) {
    const Json line = Json::parse(kept[i]);
    const Json& sent = body["events"][i];
    FUZZ_CHECK(sent["name"] == line["events"][0]["name"] && sent["params"] == line["events"][0]["params"]);
    // By text: JSON equality takes a signed and an unsigned number of the same bits for equal.
    FUZZ_CHECK(sent["timestamp_micros"].dump() == line["timestamp_micros"].dump());
    FUZZ_CHECK(line["client_id"] == body["client_id"] && line["user_properties"] == body["user_properties"]);
  }
}

void CheckQueueFile(std::string_view input, const fs::path& folder) {
  const fs::path file = folder / AnalyticsCollector::kQueueFileName;
  fs::remove(file);
  fuzz::WriteFile(file, input);
  std::vector<size_t> skipped;
  const std::deque<std::string> kept = KeptLines(Lines(input), skipped);
  const bool rewrite = !skipped.empty() || (!input.empty() && input.back() != '\n');

  eng::Engine::Reset();
  eng::LogCapture log;
  {
    AnalyticsCollector collector(NeverDue());
    collector.Pump();
    const AnalyticsCollector::Figures counts = collector.Counts();
    FUZZ_CHECK(counts.waiting == kept.size() && size_t(counts.damagedLines) == skipped.size() && !counts.inFlight);
  }
  for (size_t number : skipped)
    FUZZ_CHECK(log.ContainsFragment("analytics-queue.jsonl line " + std::to_string(number) + ": "));
  const std::string written = ReadFile(file);
  FUZZ_CHECK(written == (rewrite ? Joined(kept) : std::string(input)));

  // A later start reads the written file whole and leaves it as it is, and an event queued
  // then stands on a line of its own after the kept ones.
  {
    AnalyticsCollector collector(NeverDue());
    const std::string event =
        R"({"client_id":"c","timestamp_micros":1,"user_properties":{},"events":[{"name":"e","params":{}}]})";
    collector.Enqueue(event);
    FUZZ_CHECK(collector.Counts().waiting == kept.size() + 1 && collector.Counts().damagedLines == 0);
    FUZZ_CHECK(ReadFile(file) == written + event + '\n');
  }
  CheckBatch(kept);
}

// The text members of a stored object; the others' names in `others`.
std::map<std::string, std::string> TextMembers(std::string_view text, std::vector<std::string>& others) {
  std::map<std::string, std::string> members;
  const eng::JsonDocument document = eng::ParseJson(text);
  if (!document || !document.value->is_object()) return members;
  for (const auto& [name, value] : document.value->items()) {
    if (value.is_string())
      members.emplace(name, value.get<std::string>());
    else
      others.push_back(name);
  }
  return members;
}

void CheckUserProperties(std::string_view input) {
  constexpr const char* kKey = platform::LocalAnalytics::kUserPropertiesKey;
  eng::Settings::SetString(kKey, input);
  std::vector<std::string> dropped;
  std::map<std::string, std::string> expected = TextMembers(input, dropped);
  eng::LogCapture log;
  platform::LocalAnalytics analytics;
  analytics.SetUserProperty("unlock_level", "12");
  for (const std::string& name : dropped)
    FUZZ_CHECK(log.ContainsFragment(std::string(kKey) + ": property " + nlohmann::json(name).dump() + " is "));
  expected["unlock_level"] = "12";
  const std::string stored = eng::Settings::GetString(kKey);
  std::vector<std::string> none;
  FUZZ_CHECK(TextMembers(stored, none) == expected && none.empty());
  FUZZ_CHECK(nlohmann::json::parse(stored).size() == expected.size());
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path folder = [] {
    const fs::path scratch = fuzz::ScratchDir("analytics-queue");
    eng::Paths::SetDataDir(scratch);
    eng::Settings::Open(scratch);
    return scratch;
  }();
  const std::string_view input = fuzz::Text(data, size);
  CheckQueueFile(input, folder);
  CheckUserProperties(input);
  return 0;
}
