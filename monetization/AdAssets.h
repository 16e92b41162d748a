#pragma once
// The authored advertising data of the build, read from one settings file under assets/: the
// AdSettings values, adsInterval, the unit ids of every network and format (placeholders, never
// real ids), the slot-to-script assignments, the price floors by country with their fallback
// units and the remote key that can replace them, and the game's banner units. Each named unit
// is created once and lives for the process.
#include <memory>
#include <string>

#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {

class AdAssets {
 public:
  // The authored unit of that name ("bannerAdmob", "bannerMax", ...); null, logged, when the
  // settings hold none.
  static std::shared_ptr<AdUnit> Unit(const std::string& name);
  // Seconds between two collapsible-banner loads of the game's banner.
  static int BannerCollapsedInterval();
  // Forgets the loaded settings and units (the process reset, tests).
  static void Unload();
};

}  // namespace Vantor::Monetization
