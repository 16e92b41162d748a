#pragma once
// The outside services' starters. Each comes up on its own when its object starts and raises its
// readiness flag (framework/host/Static.h); nothing waits for them before the game can be played.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "framework/host/ScriptableSettings.h"

namespace Vantor::RemoteConfig {
class RemoteConfig;
}

namespace Vantor::SceneFlow {

// Asks the analytics backend to check its dependencies (a check only: nothing is repaired).
// "Available" raises Static::IsFirebaseReady and logs "Firebase Initialized"; any other answer
// logs the error once and the flag stays down for the run (analytics stay queued, remote values
// keep their defaults). The answer may come on another thread: it only writes the flag there.
class FirebaseInitialization : public eng::Component {
 public:
  void Awake() override;
  void Start() override;
};

// Initialises the engine vendor's online services with the environment's name in lower case,
// then raises Static::IsCloudServicesReady; a failure is logged and the flag stays down.
class CloudServicesInitialization : public eng::Component {
 public:
  enum class Environment { Production = 0, Development = 1 };
  static std::string_view EnvironmentName(Environment environment);  // "production", "development"

  Environment environment = Environment::Production;

  void Awake() override;
  void Start() override;
};

}  // namespace Vantor::SceneFlow

namespace SdkServiceController {

struct CheckCountry {
  // Whether the device's system language is Russian. Nothing calls it: the banner owner makes
  // the same test itself.
  static bool IsRussian();
};

// Marks the object that carries the game's SDK start-up; it does nothing itself.
class AdjustControl : public eng::Component {};

// Build-time keys and ids of the ad networks and the attribution tracker, authored in
// assets/SdkKeyManager.json. Nothing reads them at run time (the ad and attribution settings
// carry the values used); they must never be written to the log.
class SdkKeyManager : public Vantor::ScriptableSettings<SdkKeyManager> {
 public:
  std::string maxSdkKey{};
  std::string admobAppId{};
  std::string interstitialUnitId{};
  std::string rewardedUnitId{};
  std::string bannerUnitId{};
  std::string appOpenUnitId{};
  std::string adjustAppToken{};

 protected:
  void Read(const eng::JsonReader& asset) override;
};

}  // namespace SdkServiceController

namespace nTracker {

// Creates the start-up objects at the scene root, kept across scene loads: the analytics
// dependency check, the online services, the analytics sender, the attribution tracker and its
// marker; and starts the game's and the framework's remote-configuration readers. Each acts on
// its own once what it waits for is ready.
void CreateServiceStarters();
// The framework's remote-configuration reader started at boot, for bindings made later; null
// before boot and after the reset.
Vantor::RemoteConfig::RemoteConfig* FrameworkRemoteConfig();
// Stops the readers and forgets the start-up's loaded settings and the sender's queues (the
// process-wide reset).
void ResetServiceStarters();

}  // namespace nTracker
