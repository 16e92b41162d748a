#include "platform/ServicesFile.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Web.h"
#include "platform/LocationService.h"
#include "platform/local/LocalAdSections.h"
#include "platform/local/LocalRemoteConfig.h"

namespace platform {
namespace {

using Notes = std::vector<std::string>;

// An address of a real service: https only. An http one is refused with a note (the stand-in
// answers); anything else that is not an https address is an error.
void ReadAddress(const eng::JsonReader& section, std::string_view key, std::string& out, Notes& notes) {
  // Read into a local first, so an empty, refused or faulty address leaves the value already in
  // out.
  std::string address;
  if (!section.Read(key, address) || address.empty()) return;
  const eng::JsonReader field = section.Field(key);
  if (address.starts_with("http://")) {
    notes.push_back(field.Path() + ": http address refused, only https is accepted (host " + eng::Web::HostOf(address) +
                    "); the local stand-in answers");
    return;
  }
  // An https prefix with no host behind it is an error as well.
  if (!address.starts_with("https://") || eng::Web::HostOf(address).empty()) {
    field.Fail("expected an https address");
    return;
  }
  out = std::move(address);
}

void ReadNetwork(const eng::JsonReader& section, LocalServiceOptions& options, Notes& notes) {
  // An unknown field ends the section before anything is stored, and the failure it recorded then
  // rejects the file.
  if (!OnlyKnownFields(section, {"online", "captive_portal", "probe_url", "portal_url"})) return;
  section.Read("online", options.network.online);
  section.Read("captive_portal", options.network.captivePortal);
  ReadAddress(section, "probe_url", options.network.probeUrl, notes);
  ReadAddress(section, "portal_url", options.network.portalUrl, notes);
}

void ReadLocation(const eng::JsonReader& section, LocalServiceOptions& options, Notes& notes) {
  if (!OnlyKnownFields(section, {"country", "lookup_url"})) return;
  // "country": null says outright that the lookup fails, as leaving it out does.
  if (const eng::JsonReader country = section.Field("country"); country.Present() && !country.IsNull()) {
    const auto code = country.String();
    if (code && !IsCountryCode(*code)) country.Fail("expected a two-letter country code, got \"" + *code + "\"");
    // Stored in the case it was written in, since either case passes the test.
    if (code && IsCountryCode(*code)) options.location.country = *code;
  }
  ReadAddress(section, "lookup_url", options.location.lookupUrl, notes);
}

bool IsLoopbackHost(std::string_view host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// The size limit of a stand-in's record file: small enough to bound the data folder, large
// enough that a rotation keeps more than a handful of lines.
constexpr int kMinFileBytes = 1024;
// 1 << 30 is 1073741824, which still fits the int that the limit is read as.
constexpr int kMaxFileBytes = 1 << 30;

void ReadFileLimit(const eng::JsonReader& section, LocalSinkOptions& sink) {
  const eng::JsonReader field = section.Field("max_file_bytes");
  if (!field.Present()) return;
  const auto bytes = field.Int();
  // Without a readable integer the limit from the base options stays.
  if (!bytes) return;
  if (*bytes < kMinFileBytes || *bytes > kMaxFileBytes) {
    field.Fail("expected a size from " + std::to_string(kMinFileBytes) + " to " + std::to_string(kMaxFileBytes) +
               " bytes, got " + std::to_string(*bytes));
    return;
  }
  sink.maxFileBytes = static_cast<std::uintmax_t>(*bytes);
}

// The bounds of the collector's settings: a batch small enough for one request body, an
// interval that cannot turn into a request per frame, a queue of at least a few events.
constexpr int kMaxBatchSize = 500;
constexpr int kMinFlushIntervalMs = 100;
constexpr int kMinQueueBytes = 4096;
constexpr int kMaxQueueBytes = 1 << 30;

void ReadCollector(const eng::JsonReader& section, LocalCollectorOptions& collector, Notes& notes) {
  ReadHttpsOrLocalAddress(section, "collector_url", collector.url, notes, "events are only written to the record file");
  section.Read("batch_size", collector.batchSize, 1, kMaxBatchSize);
  // The reader fills an int, so durations and sizes pass through int locals. Each starts from the
  // current setting: a default interval of 5000 ms goes in as 5000, and writing it back unread
  // changes nothing.
  int interval = int(collector.flushInterval.count());
  if (section.Read("flush_interval_ms", interval, kMinFlushIntervalMs)) collector.flushInterval = std::chrono::milliseconds(interval);
  int queueBytes = int(collector.maxQueueBytes);
  if (section.Read("max_queue_bytes", queueBytes, kMinQueueBytes, kMaxQueueBytes))
    collector.maxQueueBytes = std::uintmax_t(queueBytes);
}

void ReadAnalytics(const eng::JsonReader& section, LocalServiceOptions& options, Notes& notes) {
  if (!OnlyKnownFields(section, {"max_file_bytes", "collector_url", "batch_size", "flush_interval_ms", "max_queue_bytes"}))
    return;
  ReadFileLimit(section, options.analytics);
  ReadCollector(section, options.collector, notes);
}

void ReadAttribution(const eng::JsonReader& section, LocalServiceOptions& options, Notes&) {
  if (!OnlyKnownFields(section, {"max_file_bytes"})) return;
  ReadFileLimit(section, options.attribution);
}

void ReadFirebase(const eng::JsonReader& section, LocalServiceOptions& options, Notes&) {
  if (!OnlyKnownFields(section, {"dependency_status"})) return;
  std::string name;
  // An empty name counts as not given and keeps the status already set.
  if (!section.Read("dependency_status", name) || name.empty()) return;
  if (const auto status = DependencyStatusFromName(name)) {
    options.analyticsDependencies = *status;
  } else {
    section.Field("dependency_status").Fail("expected Available or one of the Unavailable names, got \"" + name + "\"");
  }
}

// A review that takes longer than ten minutes to come is a typo more often than a wish.
constexpr int kMaxReviewLatencyMs = 600000;

void ReadReview(const eng::JsonReader& section, LocalServiceOptions& options, Notes&) {
  if (!OnlyKnownFields(section, {"available", "answer", "latency_ms"})) return;
  section.Read("available", options.review.available);
  int latency = int(options.review.latency.count());
  if (section.Read("latency_ms", latency, 0, kMaxReviewLatencyMs)) options.review.latency = std::chrono::milliseconds(latency);
  std::string answer;
  // Presence is asked separately so that an absent answer keeps the current mode, whatever Read
  // returns for it, and does not reach the last branch as empty text.
  if (!section.Read("answer", answer) || !section.Field("answer").Present()) return;
  if (answer == "ask")
    options.review.answer = ReviewMode::Ask;
  else if (answer == "close")
    options.review.answer = ReviewMode::Close;
  else
    section.Field("answer").Fail("expected ask or close, got \"" + answer + "\"");
}

// A row pairs a section name with a plain function. The readers need one signature for that, so
// those with nothing to note still take the notes.
struct Section {
  std::string_view name;
  void (*read)(const eng::JsonReader& section, LocalServiceOptions& options, Notes& notes);
};

// One row per section this build reads.
constexpr Section kSections[] = {
    {"network", ReadNetwork},
    {"location", ReadLocation},
    {"analytics", ReadAnalytics},
    {"attribution", ReadAttribution},
    {"remote_config", ReadRemoteConfigSection},
    {"firebase", ReadFirebase},
    {"ads", ReadAdsSection},
    {"consent", ReadConsentSection},
    {"review", ReadReview},
};

// The one top-level value that is not a section.
constexpr std::string_view kSeed = "seed";

// Points into the constant table, so the result stays valid; null means the name is no section,
// which the parser treats as a note and not an error.
const Section* FindSection(std::string_view name) {
  for (const Section& section : kSections)
    if (section.name == name) return &section;
  return nullptr;
}

}  // namespace

void ReadHttpsOrLocalAddress(const eng::JsonReader& section, std::string_view key, std::string& out,
                             std::vector<std::string>& notes, std::string_view refusedMeans) {
  std::string url;
  if (!section.Read(key, url) || url.empty()) return;
  const eng::JsonReader field = section.Field(key);
  const std::string host = eng::Web::HostOf(url);
  // Three outcomes: http to another host leaves out unchanged and adds a note ending in
  // refusedMeans; https, or http to localhost, is stored; a missing host or another scheme is an
  // error. The refusal must be tested first, because the second branch accepts http to whatever
  // host reaches it.
  if (url.starts_with("http://") && !host.empty() && !IsLoopbackHost(host))
    notes.push_back(field.Path() + ": http address refused, only https (or http on this machine) is accepted (host " + host +
                    "); " + std::string(refusedMeans));
  else if ((url.starts_with("https://") || url.starts_with("http://")) && !host.empty())
    out = std::move(url);
  else
    field.Fail("expected an https address");
}

// A field name outside `known` is a typo more often than a wish: it is an error, not a silence.
bool OnlyKnownFields(const eng::JsonReader& section, std::initializer_list<std::string_view> known) {
  bool ok = true;
  // The section must already be known to hold an object; ParseServicesFile checks that before it
  // calls a reader.
  for (const auto& [key, value] : section.Value()->items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    section.Field(key).Fail("unknown field");
    ok = false;
  }
  return ok;
}

ServicesFile ParseServicesFile(std::string_view text, const std::string& fileName, const LocalServiceOptions& base) {
  ServicesFile file{.options = base};
  const eng::JsonDocument document = eng::ParseJson(text);
  if (!document) {
    file.error = fileName + ": " + document.error;
    return file;
  }
  const eng::JsonReader root(*document.value);
  // Sections write into this copy, and file.options stays at base until the end. A fault in the
  // third section therefore also discards what the first two set.
  LocalServiceOptions read = base;
  Notes notes;
  if (root.ExpectObject()) {
    for (const auto& [name, value] : document.value->items()) {
      if (name == kSeed) {
        ReadSeed(root.Field(name), read);
        // Faults in a field's reader show up in the root, so this check stops the walk at the
        // first faulty entry.
        if (!root.Ok()) break;
        continue;
      }
      const Section* section = FindSection(name);
      if (!section) {
        notes.push_back("section \"" + name + "\" ignored: this build does not read it");
        continue;
      }
      const eng::JsonReader reader = root.Field(name);
      if (reader.ExpectObject()) section->read(reader, read, notes);
      if (!root.Ok()) break;
    }
  }
  // Also catches a top level that is not an object. The notes gathered so far are dropped along
  // with the options.
  if (!root.Ok()) {
    file.error = fileName + ": " + root.Error();
    return file;
  }
  file.options = std::move(read);
  for (auto& note : notes) file.notes.push_back(fileName + ": " + note);
  return file;
}

ServicesFile ReadServicesFile(const std::filesystem::path& path, const LocalServiceOptions& base) {
  const std::string name = "services file " + path.string();
  std::error_code fault;
  std::ifstream in;
  // The error_code overload reports a bad path without throwing. A missing file or a directory
  // leaves the stream closed, which becomes the error below.
  if (std::filesystem::is_regular_file(path, fault)) in.open(path, std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  // Copying through rdbuf sets no end-of-file state on the input, so good still holds after a full
  // read. An empty file passes too and reaches the parser as empty text.
  ServicesFile file = in.is_open() && in.good() ? ParseServicesFile(text.str(), name, base)
                                                : ServicesFile{.options = base, .error = name + ": cannot be read"};
  // Parsing itself logs nothing; faults and notes go to the log here, already prefixed with the
  // file's name.
  if (!file.Ok()) eng::Log::Error(file.error);
  for (const auto& note : file.notes) eng::Log::Warning(note);
  return file;
}

}  // namespace platform
