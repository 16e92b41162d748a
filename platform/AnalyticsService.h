#pragma once
// The analytics backend: named events with ordered text parameters, user properties and the
// user id. Main thread.
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;  // in send order
  // The value of the first parameter named `key`; empty when there is none.
  std::string Parameter(const std::string& key) const;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  virtual void LogEvent(const AnalyticsEvent& event) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
};

}  // namespace platform
