#pragma once
// The authored advertising data of the build, read from one settings file under assets/
// (assets/AdSettings.json, which also carries the AdSettings values): adsInterval and its remote
// key, the unit ids of every network and format (placeholders, never real ids), the format
// scripts with their units, price floors by country, fallback units and remote keys, which
// script sits in which of the facade's slots, and the game's banner units. Each named unit and
// script is created once and lives for the process. A faulty entry is logged naming its field
// and left out; the others stay. Main thread.
//
//   auto banner = AdAssets::Unit("bannerAdmob");
//   AdSlots slots = AdAssets::Slots();   // the facade's four scripts, any of them may be null
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetization/AdTypes.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Scriptable {
class IntVariable;
class StringVariable;
}  // namespace Vantor::Scriptable

namespace Vantor::RemoteConfig {
class RemoteConfig;
}

namespace Vantor::Monetization {

class AdsUnitScriptBase;

// The facade's four slots; a slot the data leaves empty is null.
struct AdSlots {
  std::shared_ptr<AdsUnitScriptBase> interstitial;
  std::shared_ptr<AdsUnitScriptBase> rewarded;
  std::shared_ptr<AdsUnitScriptBase> banner;
  std::shared_ptr<AdsUnitScriptBase> appOpen;
};

class AdAssets {
 public:
  static constexpr const char* kAssetPath = "AdSettings";

  // The authored unit of that name ("bannerAdmob", "bannerMax", ...); null, logged, when the
  // settings hold none.
  static std::shared_ptr<AdUnit> Unit(const std::string& name);
  // Seconds between two collapsible-banner loads of the game's banner.
  static int BannerCollapsedInterval();
  // Forgets the loaded settings and units (the process reset, tests).
  static void Unload();

  // The authored format script of that name; null, logged, when there is none.
  static std::shared_ptr<AdsUnitScriptBase> Script(const std::string& name);
  static AdSlots Slots();
  // Minimum seconds between full-screen ads; its remote key can replace the value.
  static Scriptable::IntVariable& AdsInterval();
  // The text variable a price-floor script reads its remote floors from, by script name; null
  // for a script without a remote key.
  static Scriptable::StringVariable* RemoteFloors(const std::string& scriptName);
  // Binds adsInterval and every price-floor text to their remote keys (those that have one),
  // once per loaded data: a later call does nothing. When the remote configuration was already
  // fetched, the values it supplied are written at once.
  static void BindRemoteKeys(RemoteConfig::RemoteConfig& remote);

  // How units are made: AdUnitFactory unless a maker is installed (tests). Interstitial and
  // rewarded units come from CreateAdUnit, banners and app-open units from CreateAnyAdUnit.
  using UnitMaker = std::function<std::shared_ptr<AdUnit>(EAdNetwork, EAdUnitType, const std::string& id,
                                                          EBannerPosition)>;
  static std::shared_ptr<AdUnit> MakeUnit(EAdNetwork network, EAdUnitType type, const std::string& id,
                                          EBannerPosition position = EBannerPosition::Bottom);
  // Null puts the factory back.
  static void SetUnitMaker(UnitMaker maker);
  // Reads the data from `text` instead of the shipped file, replacing what was loaded (tests,
  // tools). False when the text is not a JSON object; faulty entries are logged and left out.
  static bool LoadFromText(const std::string& text);
  // The faults met by the last read, each naming its field ("units.bannerAdmob.network: ...").
  static const std::vector<std::string>& Faults();
};

}  // namespace Vantor::Monetization
