#pragma once
// An analytics backend that only counts the events it is given, so a benchmark measures the
// sender's or the ad units' own work rather than the writing of record files.
#include <string>

#include "platform/AnalyticsService.h"

namespace bench {

class CountingAnalytics : public platform::AnalyticsService {
 public:
  long events = 0;
  void LogEvent(const platform::AnalyticsEvent&) override { ++events; }
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetUserId(const std::string&) override {}
};

}  // namespace bench
