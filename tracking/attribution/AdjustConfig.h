#pragma once
// The attribution tracker's settings, authored with the build in assets/AdjustConfig.json:
//   {"appTokenAndroid": "abcdefghijkl", "environment": "Production", "logLevel": "Error"}
// The environment and the log level are written by name. A missing or malformed asset is
// logged naming the field and the defaults below are used.
#include <string>
#include <string_view>

#include "framework/host/ScriptableSettings.h"

namespace Vantor::Tracking {

enum class AdjustEnvironment { Sandbox = 0, Production = 1 };
enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

std::string_view AdjustEnvironmentName(AdjustEnvironment environment);
std::string_view AdjustLogLevelName(AdjustLogLevel level);

class AdjustConfig : public ScriptableSettings<AdjustConfig> {
 public:
  const std::string& AppToken() const { return appTokenAndroid; }
  AdjustEnvironment Environment() const { return environment; }
  void Environment(AdjustEnvironment value) { environment = value; }
  AdjustLogLevel LogLevel() const { return logLevel; }

  bool IsProductEnvironment() const { return environment == AdjustEnvironment::Production; }
  bool IsErrorLogLevel() const { return logLevel == AdjustLogLevel::Error; }
  void SetProductEnvironment() {
    if (!IsProductEnvironment()) environment = AdjustEnvironment::Production;
  }

  std::string appTokenAndroid{};
  AdjustEnvironment environment = AdjustEnvironment::Production;
  AdjustLogLevel logLevel = AdjustLogLevel::Error;

 protected:
  void Read(const eng::JsonReader& asset) override;
};

}  // namespace Vantor::Tracking
