#pragma once
// The advertising subsystem's enumerations. The names of EAdUnitType's values also go to
// analytics as text (ToString).
#include <string>

namespace Vantor::Monetization {

enum class EAdNetwork { Applovin = 0, Admob = 1, Fairbid = 2 };
enum class EAdUnitType { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
enum class EBannerPosition { Bottom = 0, Top = 1 };
enum class EBannerSize { Banner = 0, Adaptive = 5 };

// "Applovin", "Admob", "Fairbid"; "Banner", "Interstitial", "Rewarded", "AppOpen".
std::string ToString(EAdNetwork network);
std::string ToString(EAdUnitType type);

}  // namespace Vantor::Monetization
