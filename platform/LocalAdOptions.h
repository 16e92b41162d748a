#pragma once
// How the local stand-in ad networks and the stand-in consent platform behave. The services
// file's "ads" and "consent" sections fill these (ServicesFile.h); the rest are fixed by the
// code that builds the stand-ins (tests, tools).
//
//   {"ads": {"all": {"all": {"load_latency_ms": 2000}}, "admob": {"rewarded": {"fill_rate": 0.5}}}}
//
// gives every network and format a two-second load, and AdMob's rewarded ads half the fill.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/AdNetworkService.h"
#include "platform/AdService.h"

namespace platform {

// One entry of the "ads" section: a field left out leaves the value of the wider entries.
struct AdBehaviourEntry {
  std::optional<double> fillRate;
  std::optional<int> loadLatencyMs;
  std::optional<int> showLatencyMs;
  std::optional<double> loadFailRate;
  std::optional<double> showFailRate;
  std::optional<double> neverCloseRate;
  std::optional<std::int64_t> revenueMicros;
  std::optional<std::string> currency;
};

// What one network does for one format.
struct AdBehaviour {
  double fillRate = 1;             // share of loads that bring an ad (the rest: "No fill")
  int loadLatencyMs = 500;         // real time from a load to its answer
  int showLatencyMs = 200;         // real time from a show to the ad on screen (or its failure)
  double loadFailRate = 0;         // share of loads that fail with a network error
  double showFailRate = 0;         // share of shows that fail to show
  double neverCloseRate = 0;       // share of shown ads that never offer their close button
  std::int64_t revenueMicros = 1000;  // paid per impression, in millionths of `currency`
  std::string currency = "USD";

  // Takes every field the entry sets.
  void Apply(const AdBehaviourEntry& entry);
};

struct LocalAdOptions {
  // entries[network][format], where network 0 is "all" and 1 + AdNetworkKind the others, and
  // format 0 is "all" and 1 + AdFormat the others.
  std::array<std::array<AdBehaviourEntry, 5>, 4> entries{};

  // The entry for a network and a format; nullopt stands for "all".
  AdBehaviourEntry& Entry(std::optional<AdNetworkKind> network, std::optional<AdFormat> format);
  const AdBehaviourEntry& Entry(std::optional<AdNetworkKind> network, std::optional<AdFormat> format) const;

  // The defaults, then all/all, all/format, network/all and network/format, each taking the
  // fields it sets: the narrower entry wins field by field.
  AdBehaviour Resolve(AdNetworkKind network, AdFormat format) const;

  // Not in the services file. The countdown of a test ad before its close button appears (and a
  // rewarded ad grants its reward).
  float interstitialCountdownSeconds = 5;
  float rewardedCountdownSeconds = 10;
  float appOpenCountdownSeconds = 3;
  // Real time a network takes to start.
  float initLatencySeconds = 0.3f;
  // How many initialisations of each network fail before one succeeds (by AdNetworkKind).
  // AdMob answers a failed start "without a status" (ready = false); the others never answer it.
  std::array<int, 3> initFailures{};
  // A banner view's height; 0: 50 dp at `screenDpi` (150 pixels when the density is unknown).
  float bannerHeightPixels = 0;
  float screenDpi = 0;
  // A shown ad that never closes is taken off the screen, without an answer, after this long,
  // unless its caller gives up on it sooner (AdNetworkService::AbandonShow).
  float neverCloseGiveUpSeconds = 60;
  // AppLovin MAX retries a failed banner load by itself after this long.
  float bannerRetrySeconds = 10;
  // A collapsible banner starts expanded and collapses by itself after this long.
  float collapseAfterSeconds = 3;
};

// What the stand-in consent form answers: at once, or by asking the player through the presenter.
enum class ConsentMode { Consent, Refuse, Ask };

struct LocalConsentOptions {
  // Whether this device needs a consent form before ads may be requested.
  bool required = false;
  ConsentMode answer = ConsentMode::Consent;
  // Not in the services file: the information update fails with this text (empty: it succeeds).
  std::string updateError{};
};

}  // namespace platform
