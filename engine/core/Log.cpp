/*
 * Sends log messages to stderr and to the registered sinks. Info, Warning and Error all end in
 * Write, which filters, prints and copies the sink list under one mutex, then calls the sinks in
 * the order they were added. LogCapture registers such a sink for as long as it lives and answers
 * questions about the records it kept. The switches, the sinks and the id counter sit in one state
 * shared by the whole process.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;  // web and service threads may log too
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
#ifdef TUBESORT_RELEASE_LOG
  bool infoEnabled = false;  // a release build prints warnings and errors only
#else
  bool infoEnabled = true;
#endif
  bool consoleEnabled = true;
};

// Built on first use, so logging works even from the constructors of static objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

}  // namespace

void Log::Info(std::string_view message, std::string_view tag) { Write(LogLevel::Info, tag, message); }
void Log::Warning(std::string_view message, std::string_view tag) { Write(LogLevel::Warning, tag, message); }
void Log::Error(std::string_view message, std::string_view tag) { Write(LogLevel::Error, tag, message); }

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
  LogState& state = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(state.mutex);
    // A silenced info line ends here, before the sinks, so a LogCapture does not see it either.
    if (level == LogLevel::Info && !state.infoEnabled) return;
    if (state.consoleEnabled) {
      // The views need not end in a null character, so their lengths are passed along.
      if (tag.empty())
        std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), int(message.size()), message.data());
      else
        std::fprintf(stderr, "[%s] [%.*s] %.*s\n", LevelTag(level), int(tag.size()), tag.data(), int(message.size()),
                     message.data());
    }
    sinks.reserve(state.sinks.size());
    for (auto& entry : state.sinks) sinks.push_back(entry.second);
  }
  // Sinks run outside the lock so that a sink may log or add sinks itself.
  const LogRecord record{level, std::string(tag), std::string(message)};
  // The record owns copies of both texts, so a sink may copy and keep it after the caller's views
  // are gone.
  for (auto& sink : sinks) sink(record);
}

void Log::SetInfoEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().infoEnabled = enabled;
}

bool Log::InfoEnabled() {
  std::lock_guard lock(State().mutex);
  return State().infoEnabled;
}

void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().consoleEnabled = enabled;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Ids count up from 1 and are not handed out again after a removal.
  const int id = State().nextId++;
  State().sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  // An unknown id matches nothing and leaves the list as it is.
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](auto& entry) { return entry.first == id; }), sinks.end());
}

LogCapture::LogCapture() {
  sinkId_ = Log::AddSink([this](const LogRecord& record) { records_.push_back(record); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

size_t LogCapture::Count(std::string_view message) const {
  return size_t(std::count_if(records_.begin(), records_.end(), [&](auto& r) { return r.message == message; }));
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
  // An empty fragment is found in every message, so it only asks whether there is a record at all.
  return std::any_of(records_.begin(), records_.end(),
                     [&](auto& r) { return r.message.find(fragment) != std::string::npos; });
}

size_t LogCapture::CountLevel(LogLevel level) const {
  return size_t(std::count_if(records_.begin(), records_.end(), [&](auto& r) { return r.level == level; }));
}

}  // namespace eng
