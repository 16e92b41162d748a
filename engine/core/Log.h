#pragma once
// The debug log: every part of the game writes plain messages here. Messages are part of
// the game's behaviour, so tests attach a capture sink and assert on them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
  LogLevel level;
  std::string tag;  // optional context ("Advertising", "Tracking", ...); empty for plain lines
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;

  static void Info(std::string_view message, std::string_view tag = {});
  static void Warning(std::string_view message, std::string_view tag = {});
  static void Error(std::string_view message, std::string_view tag = {});
  static void Write(LogLevel level, std::string_view tag, std::string_view message);

  // Release builds silence informational lines; warnings and errors always pass.
  static void SetInfoEnabled(bool enabled);
  static bool InfoEnabled();
  // The console sink (stderr) can be turned off, e.g. by benchmarks.
  static void SetConsoleEnabled(bool enabled);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every record written while it lives. Used by tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogRecord>& Records() const { return records_; }
  // Number of records whose message equals `message` exactly.
  size_t Count(std::string_view message) const;
  bool Contains(std::string_view message) const { return Count(message) > 0; }
  // True when some record's message contains `fragment`.
  bool ContainsFragment(std::string_view fragment) const;
  size_t CountLevel(LogLevel level) const;
  void Clear() { records_.clear(); }

 private:
  int sinkId_;
  std::vector<LogRecord> records_;
};

}  // namespace eng
