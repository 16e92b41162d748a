/*
 * Creates the startup objects for the online services and owns the two remote configuration
 * readers. The starter components run the checks whose results set the shared readiness flags in
 * Static; RemoteConfigControl waits on the Firebase flag before it contacts its service.
 * CreateServiceStarters builds everything, and ResetServiceStarters drops the readers and restores
 * the static state around them.
 */
#include "tracking/startup/ServiceStarters.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "framework/host/Static.h"
#include "framework/host/VDebug.h"
#include "platform/Services.h"
#include "tracking/attribution/AdjustConfig.h"
#include "tracking/attribution/AdjustTracking.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/scriptable/ScriptableAssets.h"
#include "framework/scriptable/Variables.h"
#include "tracking/analytics/FirebaseTracking.h"
#include "tracking/remote/RemoteConfigControl.h"

namespace Vantor::SceneFlow {
namespace {

constexpr std::string_view kFirebaseContext = "Firebase";
constexpr std::string_view kOnlineContext = "OnlineServices";

void KeepAtRoot(eng::Object& object) {
  object.SetParent(nullptr);
  object.GetWorld().KeepAcrossScenes(object);
}

// On success the flag is set directly in the callback while the log line is posted to the main
// thread, so waiting code may go ahead before the line appears. On failure the flag stays false,
// and RemoteConfigControl keeps waiting with its cached values.
void OnDependencyResult(platform::DependencyStatus status) {
  if (status == platform::DependencyStatus::Available) {
    Static::IsFirebaseReady = true;
    eng::MainThread::Post([] { VDebug::Log("Firebase Initialized", kFirebaseContext); });
    return;
  }
  // Built as an owned string and captured by copy, because the posted task runs after this
  // function may have returned.
  const std::string message =
      "Could not resolve all Firebase dependencies: " + std::string(platform::DependencyStatusName(status));
  eng::MainThread::Post([message] { VDebug::LogError(message, kFirebaseContext); });
}

}  // namespace

void FirebaseInitialization::Awake() { KeepAtRoot(GetObject()); }

void FirebaseInitialization::Start() {
  // Cleared before the check is requested, so that an answer arriving during the call is not
  // overwritten.
  Static::IsFirebaseReady = false;
  auto dependencies = platform::Services::Current().dependencies;
  dependencies->CheckDependencies(OnDependencyResult);
}

std::string_view CloudServicesInitialization::EnvironmentName(Environment environment) {
  // Any value other than Development gives "production".
  return environment == Environment::Development ? "development" : "production";
}

void CloudServicesInitialization::Awake() { KeepAtRoot(GetObject()); }

void CloudServicesInitialization::Start() {
  Static::IsCloudServicesReady = false;
  auto online = platform::Services::Current().online;
  // An empty error text means success. After an error the flag keeps the false set above.
  online->Initialize(std::string(EnvironmentName(environment)), [](const std::string& error) {
    if (!error.empty()) {
      VDebug::LogError("Online services could not be initialized: " + error, kOnlineContext);
      return;
    }
    VDebug::Log("Online services initialized", kOnlineContext);
    Static::IsCloudServicesReady = true;
  });
}

}  // namespace Vantor::SceneFlow

namespace SdkServiceController {

bool CheckCountry::IsRussian() {
  auto device = platform::Services::Current().device;
  // Decided by the device's system language, not its region, and only the exact text "ru" matches.
  return device->SystemLanguage() == "ru";
}

void SdkKeyManager::Read(const eng::JsonReader& asset) {
  asset.Read("maxSdkKey", maxSdkKey);
  asset.Read("admobAppId", admobAppId);
  asset.Read("interstitialUnitId", interstitialUnitId);
  asset.Read("rewardedUnitId", rewardedUnitId);
  asset.Read("bannerUnitId", bannerUnitId);
  asset.Read("appOpenUnitId", appOpenUnitId);
  // AdjustTracking does not use this token; it takes its own from AdjustConfig.
  asset.Read("adjustAppToken", adjustAppToken);
}

}  // namespace SdkServiceController

namespace nTracker {

namespace {

// The two readers of remote values live as long as the process (until its reset).
struct RemoteReaders {
  RemoteConfigControl game;
  Vantor::RemoteConfig::RemoteConfig framework;
};

// Null until StartRemoteReaders runs and again after a reset, so callers test it before use.
std::unique_ptr<RemoteReaders>& Readers() {
  static std::unique_ptr<RemoteReaders> readers;
  return readers;
}

void CreateAnalyticsSender(eng::World& world) {
  using Vantor::Scriptable::FloatVariable;
  using Vantor::Scriptable::ScriptableAssets;
  using Vantor::Scriptable::StringVariable;
  auto& sender = world.CreateObject("FirebaseTracking").AddComponent<Vantor::Tracking::FirebaseTracking>();
  // Authored with the first scene: the threshold event is on, its amount and the AdMob units
  // whose mediated impressions count come from their variables.
  sender.isTrackingRevenueThreshold = true;
  // Both variables are read once, here; the sender keeps copies and does not follow later changes.
  sender.taichiThreshold = ScriptableAssets::Load<FloatVariable>("Scriptable/TaichiThreshold").Value();
  sender.appIdsAdmob = ScriptableAssets::Load<StringVariable>("Scriptable/AppIdsAdmob").Value();
}

void StartRemoteReaders() {
  // A second call destroys the earlier pair, and the destructor of RemoteConfigControl ends its
  // wait and disarms its callbacks.
  Readers() = std::make_unique<RemoteReaders>();
  // Cached values are in the static fields when this call returns; the fetch follows once the
  // backend is ready.
  Readers()->game.Start();
  Readers()->framework.Start();
}

}  // namespace

void CreateServiceStarters() {
  eng::World& world = eng::GetWorld();
  world.CreateObject("FirebaseInitialization").AddComponent<Vantor::SceneFlow::FirebaseInitialization>();
  world.CreateObject("CloudServicesInitialization").AddComponent<Vantor::SceneFlow::CloudServicesInitialization>();
  CreateAnalyticsSender(world);
  StartRemoteReaders();
  // Held in a variable because two components share this object.
  eng::Object& sdk = world.CreateObject("AdjustTracking");
  sdk.AddComponent<Vantor::Tracking::AdjustTracking>();
  sdk.AddComponent<SdkServiceController::AdjustControl>();
}

// The pointer is owned by Readers() and dangles after ResetServiceStarters, so fetch it again
// rather than storing it.
Vantor::RemoteConfig::RemoteConfig* FrameworkRemoteConfig() {
  return Readers() ? &Readers()->framework : nullptr;
}

void ResetServiceStarters() {
  // The readers go first: a late fetch callback could otherwise write remote values into the
  // fields that ResetToDefaults restores next.
  Readers().reset();
  RemoteConfigControl::ResetToDefaults();
  Vantor::Tracking::FirebaseTracking::ResetState();
  Vantor::Tracking::AdjustConfig::Unload();
  SdkServiceController::SdkKeyManager::Unload();
}

}  // namespace nTracker
