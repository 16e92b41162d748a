// Stand-in for the authored ad data while it is being written (see monetization/CMakeLists.txt):
// no unit is authored yet.
#include "framework/host/VDebug.h"
#include "monetization/AdAssets.h"
#include "monetization/AdStatic.h"

namespace Vantor::Monetization {

std::shared_ptr<AdUnit> AdAssets::Unit(const std::string& name) {
  VDebug::LogError("No ad unit named " + name + " in the ad settings", AdStatic::DEBUG_CONTEXT);
  return nullptr;
}

int AdAssets::BannerCollapsedInterval() { return 60; }

void AdAssets::Unload() {}

}  // namespace Vantor::Monetization
