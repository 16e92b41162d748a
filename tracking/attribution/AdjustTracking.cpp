/*
 * Starts the attribution tracker after a delay and forwards ad revenue and events to the
 * platform's attribution service. Awake makes the object a kept root, then Start logs the settings
 * and launches the routine that builds the service configuration and starts the service. The
 * reporting methods are static and share no state with the component, so they can be called
 * without one.
 */
#include "tracking/attribution/AdjustTracking.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "framework/host/VDebug.h"
#include "platform/Services.h"
#include "tracking/attribution/AdjustConfig.h"

namespace Vantor::Tracking {
namespace {

constexpr std::string_view kContext = "Adjust";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The callbacks capture nothing, so the service may call them after the component is gone.
platform::AttributionConfig MakeServiceConfig(const AdjustConfig& settings) {
  platform::AttributionConfig config;
  config.appToken = settings.AppToken();
  config.production = settings.IsProductEnvironment();
  config.logLevel = std::string(AdjustLogLevelName(settings.LogLevel()));
  config.onSessionSuccess = [](const std::string& message) { VDebug::Log("Session Success : " + message, kContext); };
  config.onEventSuccess = [](const std::string& message) { VDebug::Log("Event Success : " + message, kContext); };
  config.onSessionFailure = [](const std::string& message) { VDebug::Log("Session Failure : " + message, kContext); };
  return config;
}

}  // namespace

void AdjustTracking::Awake() {
  eng::Object& object = GetObject();
  // Detached first, so that the object being kept is a root.
  object.SetParent(nullptr);
  object.GetWorld().KeepAcrossScenes(object);
}

void AdjustTracking::Start() { InitAdjust(); }

void AdjustTracking::InitAdjust() {
  const AdjustConfig& settings = AdjustConfig::Instance();
  // The app token is not written out: it identifies the app to the tracker's servers.
  VDebug::Log("Init : environment " + std::string(AdjustEnvironmentName(settings.Environment())) + ", log level " +
                  std::string(AdjustLogLevelName(settings.LogLevel())),
              kContext);
  StartRoutine(corouStartAfterDelay());
}

eng::Routine AdjustTracking::corouStartAfterDelay() {
  co_await eng::WaitRealSeconds(kStartDelaySeconds);
  // The configuration is built after the wait, so an environment set during those two seconds
  // reaches the service even though InitAdjust logged the earlier one.
  auto attribution = platform::Services::Current().attribution;
  attribution->Start(MakeServiceConfig(AdjustConfig::Instance()));
}

std::string AdjustTracking::RevenueSource(const std::string& clientType) {
  // The whole text must match once lowered: "ADMOB" and "AdMob" give "admob_sdk", while an empty
  // text gives "applovin_max_sdk".
  return Lower(clientType) == "admob" ? "admob_sdk" : "applovin_max_sdk";
}

void AdjustTracking::TrackAdRevenue(double value, const std::string& network, const std::string& unitId,
                                    const std::string& placement, const std::string& clientType) {
  platform::AttributionRevenue revenue;
  revenue.source = RevenueSource(clientType);
  revenue.value = value;
  // The amount is not converted, so callers must pass US dollars.
  revenue.currency = "USD";
  revenue.adUnit = unitId;
  revenue.placement = placement;
  revenue.network = network;
  auto attribution = platform::Services::Current().attribution;
  attribution->TrackAdRevenue(revenue);
}

void AdjustTracking::TrackEvent(const std::string& eventToken) {
  auto attribution = platform::Services::Current().attribution;
  attribution->TrackEvent(eventToken);
}

AdjustTracking& CreateAdjustTracking() {
  return eng::GetWorld().CreateObject("AdjustTracking").AddComponent<AdjustTracking>();
}

}  // namespace Vantor::Tracking
