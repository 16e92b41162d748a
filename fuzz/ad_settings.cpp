// The ad settings file, read both ways the game reads it. As the settings (AdSettings): any
// text gives settings in range; a faulty file is one logged fault naming its field and the
// defaults, whole (on purpose: a half-read file could mix two configurations); settings that
// read, written back, read the same. As the authored ad data (AdAssets): every fault names its
// entry, the numbers stay in range, and a faulty unit, script or slot spoils only itself: each
// entry read alone (with the units and scripts it may name) is kept or left out exactly as it
// is among the others.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Paths.h"
#include "framework/scriptable/Variables.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SettingsAsset.h"
#include "monetization/AdAssets.h"
#include "monetization/AdSettings.h"
#include "monetization/scripts/AdsUnitScriptBase.h"

namespace {

using namespace Vantor::Monetization;
using nlohmann::json;

std::filesystem::path& AssetDir() {
  static std::filesystem::path dir;
  return dir;
}

// ---------------------------------------------------------------- AdSettings

auto Fields(const AdSettings& s) {
  // A tuple of references, so nothing is copied and the settings must outlive the comparison. A
  // setting left out here is compared by neither the defaults check nor the read-back check.
  return std::tie(s.adCheckingInterval, s.adLoadingInterval, s.currentNetwork, s.gdpr, s.gdprTestMode,
                  s.admobEnableTestMode, s.admobDevicesTest, s.sdkKey, s.applovinEnableAgeRestrictedUser,
                  s.fairBidAppId, s.appOpenMinBackgroundSeconds, s.showTimeoutSeconds);
}

// The keys have to be the names the asset uses, and the network goes out as its number. Floats
// widen to double exactly and dump() writes enough digits to restore them, so the read-back can be
// compared with plain equality.
std::string Written(const AdSettings& s) {
  return json{{"adCheckingInterval", s.adCheckingInterval},
              {"adLoadingInterval", s.adLoadingInterval},
              {"currentNetwork", int(s.currentNetwork)},
              {"gdpr", s.gdpr},
              {"gdprTestMode", s.gdprTestMode},
              {"admobEnableTestMode", s.admobEnableTestMode},
              {"admobDevicesTest", s.admobDevicesTest},
              {"sdkKey", s.sdkKey},
              {"applovinEnableAgeRestrictedUser", s.applovinEnableAgeRestrictedUser},
              {"fairBidAppId", s.fairBidAppId},
              {"appOpenMinBackgroundSeconds", s.appOpenMinBackgroundSeconds},
              {"showTimeoutSeconds", s.showTimeoutSeconds}}
      .dump();
}

// NaN already fails the comparison; isfinite is what refuses positive infinity.
bool IsSeconds(float value) { return std::isfinite(value) && value >= 0; }

// Reads the text as the settings asset, checks the ranges whatever the outcome, then splits on the
// logged fault: with one, the result must equal fresh defaults; without one, it must survive being
// written and read again.
void CheckSettings(std::string_view text, const eng::JsonDocument& document) {
  const std::string fault = fuzz::ReadSettingsAsset<AdSettings>(AssetDir(), text);
  const AdSettings& read = AdSettings::Instance();
  FUZZ_CHECK(AdSettings::IsLoadedFromAsset());
  FUZZ_CHECK(IsSeconds(read.adCheckingInterval) && IsSeconds(read.adLoadingInterval));
  FUZZ_CHECK(IsSeconds(read.appOpenMinBackgroundSeconds) && IsSeconds(read.showTimeoutSeconds));
  FUZZ_CHECK(int(read.currentNetwork) >= 0 && int(read.currentNetwork) <= 2);
  if (!fault.empty()) {
    FUZZ_CHECK(Fields(read) == Fields(AdSettings{}));
    // A field name is demanded only when the text parsed to an object; otherwise there is no field
    // to blame.
    if (document && document.value->is_object())
      FUZZ_CHECK(fuzz::NamesField(fault, {"adCheckingInterval", "adLoadingInterval", "currentNetwork", "gdpr",
                                          "gdprTestMode", "admobEnableTestMode", "admobDevicesTest", "sdkKey",
                                          "applovinEnableAgeRestrictedUser", "fairBidAppId",
                                          "appOpenMinBackgroundSeconds", "showTimeoutSeconds"}));
    return;
  }
  // No fault was logged, so the text must have been a JSON object.
  FUZZ_CHECK(document && document.value->is_object());
  // A copy, because the read below unloads the instance that `read` refers to.
  const AdSettings first = read;
  FUZZ_CHECK(fuzz::ReadSettingsAsset<AdSettings>(AssetDir(), Written(first)).empty());
  FUZZ_CHECK(Fields(AdSettings::Instance()) == Fields(first));
}

// ---------------------------------------------------------------- AdAssets

// What one read of the ad data kept.
struct Kept {
  // Units and scripts have an entry only when they were kept, so count(name) tells kept from left
  // out. Slots differ: Collect enters the same four names each time, with null for an unfilled
  // one.
  std::map<std::string, std::shared_ptr<AdUnit>> units;
  std::map<std::string, std::shared_ptr<AdsUnitScriptBase>> scripts;
  std::map<std::string, std::shared_ptr<AdsUnitScriptBase>> slots;
};

// Empty when the key is missing or holds something other than an object, so callers can loop
// without checking first.
std::vector<std::string> MemberNames(const json& document, const char* key) {
  std::vector<std::string> names;
  if (const auto found = document.find(key); found != document.end() && found->is_object())
    for (const auto& item : found->items()) names.push_back(item.key());
  return names;
}

// What the last read kept of the entries `document` holds.
Kept Collect(const json& document) {
  // Looks entries up in AdAssets by the document's names, so `document` has to be the one loaded
  // last.
  Kept kept;
  for (const std::string& name : MemberNames(document, "units"))
    if (auto unit = AdAssets::Unit(name)) kept.units[name] = unit;
  for (const std::string& name : MemberNames(document, "scripts"))
    if (auto script = AdAssets::Script(name)) kept.scripts[name] = script;
  const AdSlots slots = AdAssets::Slots();
  kept.slots = {{"interstitial", slots.interstitial}, {"rewarded", slots.rewarded}, {"banner", slots.banner},
                {"appOpen", slots.appOpen}};
  return kept;
}

Kept Read(const json& document) {
  AdAssets::LoadFromText(document.dump());
  return Collect(document);
}

// The document with only `section` (units, scripts or slots) cut down to its entry `name`.
json Alone(const json& document, const char* section, const std::string& name, std::initializer_list<const char*> with) {
  // The sections in `with` are copied whole and everything else is dropped: for script "a" with
  // {"units"} the result is {"scripts": {"a": ..}, "units": {..}}. `name` must exist in the
  // section, since the const lookup does not add missing keys.
  json alone = json::object();
  for (const char* kept : with)
    if (document.contains(kept)) alone[kept] = document[kept];
  alone[section] = json::object({{name, document[section][name]}});
  return alone;
}

// Judges the state left by the latest load, so it has to run before another text is loaded.
void CheckFaults(const json& document) {
  for (const std::string& fault : AdAssets::Faults()) {
    FUZZ_CHECK(!fault.empty());
    if (document.is_object())
      FUZZ_CHECK(fuzz::NamesField(fault, {"adsInterval", "bannerCollapsedInterval", "units", "scripts", "slots"}));
  }
  FUZZ_CHECK(AdAssets::BannerCollapsedInterval() >= 0);
  FUZZ_CHECK(AdAssets::AdsInterval().Value() >= 0);
}

// Meant for kept units only: their entry must hold all three members. get() throws on a text where
// a number is expected, and an uncaught exception stops the run as well.
void CheckUnit(const json& entry, const AdUnit& unit) {
  FUZZ_CHECK(int(unit.GetAdNetwork()) == entry["network"].get<int>());
  FUZZ_CHECK(int(unit.GetAdUnitType()) == entry["type"].get<int>());
  FUZZ_CHECK(unit.Id() == entry["id"].get<std::string>());
}

void CheckAssets(std::string_view text, const eng::JsonDocument& document) {
  if (!document) {
    // Text that doesn't parse must be refused with exactly one fault, blamed on the file as a
    // whole.
    FUZZ_CHECK(!AdAssets::LoadFromText(std::string(text)));
    FUZZ_CHECK(AdAssets::Faults().size() == 1 && AdAssets::Faults().front().rfind("AdSettings: ", 0) == 0);
    return;
  }
  const json& whole = *document.value;
  // True is expected for an object even when some of its entries are faulty; false for other JSON
  // such as [] or 3.
  FUZZ_CHECK(AdAssets::LoadFromText(std::string(text)) == whole.is_object());
  CheckFaults(whole);
  if (!whole.is_object()) return;
  // Taken before the single-entry reads below, which load other documents into AdAssets. The
  // shared pointers keep these units and scripts alive meanwhile.
  const Kept all = Collect(whole);
  // Asks AdAssets itself, so it must also precede those reads. A script that has remote floors
  // must be among the kept ones.
  for (const std::string& name : MemberNames(whole, "scripts"))
    if (AdAssets::RemoteFloors(name)) FUZZ_CHECK(all.scripts.count(name) == 1);
  for (const auto& [name, unit] : all.units) CheckUnit(whole["units"][name], *unit);
  // Each count is 0 or 1, so equality covers both directions: an entry may be neither lost nor
  // rescued by its neighbours.
  for (const std::string& name : MemberNames(whole, "units"))
    FUZZ_CHECK(Read(Alone(whole, "units", name, {})).units.count(name) == all.units.count(name));
  // The units come along whole because a script may name them; without them it would be judged on
  // missing references rather than on its own entry.
  for (const std::string& name : MemberNames(whole, "scripts"))
    FUZZ_CHECK(Read(Alone(whole, "scripts", name, {"units"})).scripts.count(name) == all.scripts.count(name));
  for (const std::string& name : MemberNames(whole, "slots")) {
    const Kept alone = Read(Alone(whole, "slots", name, {"units", "scripts"}));
    // Names outside the four known slots are passed over. Only whether the slot is filled is
    // compared, not which script fills it.
    if (const auto slot = all.slots.find(name); slot != all.slots.end())
      FUZZ_CHECK((alone.slots.at(name) != nullptr) == (slot->second != nullptr));
  }
}

}  // namespace

// Runs once before the first input. The scratch folder goes both to AssetDir(), where the checks
// write the file, and to eng::Paths, so that the settings are read from the same place.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  AssetDir() = fuzz::ScratchDir("ad-settings");
  eng::Paths::SetAssetDir(AssetDir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  // Parsed once here as the independent verdict on the text, against which both checks hold the
  // readers' answers.
  const eng::JsonDocument document = eng::ParseJson(text);
  CheckSettings(text, document);
  CheckAssets(text, document);
  return 0;
}
