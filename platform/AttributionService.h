#pragma once
// The attribution tracker: started once, then events by token and ad-revenue reports. Main thread.
#include <functional>
#include <string>

namespace platform {

struct AttributionConfig {
  std::string appToken;
  bool production = true;
  std::string logLevel = "Error";
  // The tracker's results, each with its message; they arrive on the main thread and may be empty.
  std::function<void(const std::string& message)> onSessionSuccess{};
  std::function<void(const std::string& message)> onEventSuccess{};
  std::function<void(const std::string& message)> onSessionFailure{};
};

struct AttributionRevenue {
  std::string source;  // "admob_sdk" or "applovin_max_sdk"
  double value = 0;
  std::string currency = "USD";
  std::string adUnit;
  std::string placement;
  std::string network;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  virtual void Start(const AttributionConfig& config) = 0;
  virtual void TrackEvent(const std::string& eventToken) = 0;
  virtual void TrackAdRevenue(const AttributionRevenue& revenue) = 0;
};

}  // namespace platform
