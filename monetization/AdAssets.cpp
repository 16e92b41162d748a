/*
 * Turns a JSON settings text into ad units, the scripts that use them and the slots that name a
 * script for each ad format. The result is one shared set, loaded on first use and replaced as a
 * whole by a later load. Reading goes from units to scripts to slots, because each stage looks up
 * names that the stage before it stored. A bad entry is left out and recorded as a fault while the
 * rest still loads. Remote config keys are attached afterwards, in a separate step that runs once
 * per loaded set.
 */
#include "monetization/AdAssets.h"

#include <map>

#include "engine/core/JsonRead.h"
#include "engine/core/Resources.h"
#include "framework/host/Static.h"
#include "framework/host/VDebug.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/scriptable/Variables.h"
#include "monetization/AdSettings.h"
#include "monetization/AdStatic.h"
#include "monetization/scripts/DefaultAdsScripts.h"
#include "monetization/scripts/SuperAdsScript.h"
#include "monetization/units/AdUnitFactory.h"

namespace Vantor::Monetization {
namespace {

using Scriptable::IntVariable;
using Scriptable::StringVariable;

// Script names, not pointers; an empty name means that the slot has no script.
struct SlotNames {
  std::string interstitial, rewarded, banner, appOpen;
};

// The variable is held by pointer, so its address, which a script and the remote binding both
// receive, does not depend on where this struct sits. An empty key means that nothing remote is
// bound to it.
struct RemoteText {
  std::string key;
  std::unique_ptr<StringVariable> variable;
};

struct LoadedAssets {
  std::map<std::string, std::shared_ptr<AdUnit>> units;
  std::map<std::string, std::shared_ptr<AdsUnitScriptBase>> scripts;
  std::map<std::string, RemoteText> remoteFloors;  // by script name
  std::unique_ptr<IntVariable> adsInterval = std::make_unique<IntVariable>("adsInterval", 0);
  std::string adsIntervalKey;
  int bannerCollapsedInterval = 0;
  SlotNames slots;
  std::vector<std::string> faults;
  // Belongs to the set and not to the process, so a newly loaded set starts unbound and can have
  // its own keys bound.
  bool bound = false;
};

// Null until the first load and again after Unload; Loaded() takes null as the signal to read the
// asset.
std::unique_ptr<LoadedAssets>& State() {
  static std::unique_ptr<LoadedAssets> state;
  return state;
}

// Kept apart from State(), so an installed maker outlives Unload and serves later loads too.
AdAssets::UnitMaker& InstalledMaker() {
  static AdAssets::UnitMaker maker;
  return maker;
}

// The whole-number member `key` within [min, max]; absent is a fault ("missing").
std::optional<int> RequiredInt(const eng::JsonReader& entry, std::string_view key, int min, int max) {
  return entry.Field(key).Int(min, max);
}

// Runs `read` on one entry; the entry counts as read when it recorded no new fault.
template <class Read>
bool ReadEntry(const eng::JsonReader& entry, Read read) {
  // Comparing counts, instead of asking for no errors at all, keeps faults recorded before this
  // entry from being held against it.
  const size_t faultsBefore = entry.Errors().size();
  read();
  return entry.Errors().size() == faultsBefore;
}

// Gives an empty list when the value is absent or not an object, so callers can loop over the
// result without a further check.
std::vector<std::string> MemberNames(const eng::JsonReader& object) {
  std::vector<std::string> names;
  if (object.Value() && object.Value()->is_object())
    for (const auto& item : object.Value()->items()) names.push_back(item.key());
  return names;
}

// The result of ReadEntry is not needed here: `unit` is set only after the required fields have
// been read, so a null unit already marks a failed entry.
void ReadUnits(const eng::JsonReader& units, LoadedAssets& out) {
  if (!units.Present() || !units.ExpectObject()) return;
  for (const std::string& name : MemberNames(units)) {
    const auto entry = units.Field(name);
    std::shared_ptr<AdUnit> unit;
    ReadEntry(entry, [&] {
      if (!entry.ExpectObject()) return;
      EAdNetwork network{};
      if (!ReadAdNetwork(entry.Field("network"), network)) return;
      // The range protects the cast to EAdUnitType below: a type of 4 leaves `type` empty and the
      // entry ends without a unit.
      const auto type = RequiredInt(entry, "type", 0, 3);
      const auto id = entry.Field("id").String();
      int position = 0;
      if (!type || !id || !entry.Read("position", position, 0, 1)) return;
      unit = AdAssets::MakeUnit(network, EAdUnitType(*type), *id, EBannerPosition(position));
      // A null unit from the maker or factory becomes a fault of this entry, so the settings log
      // says why the name is absent.
      if (!unit) entry.Fail("no unit class for " + ToString(network) + " " + ToString(EAdUnitType(*type)));
    });
    if (unit) out.units[name] = std::move(unit);
  }
}

// The authored unit a script names, of the type its format needs; null (recorded) otherwise.
std::shared_ptr<AdUnit> NamedUnit(const eng::JsonReader& entry, std::string_view key, EAdUnitType type,
                                  const LoadedAssets& assets) {
  // Faults go on the field and not the entry, so they point at the reference itself. A unit that
  // failed in ReadUnits is not in the map, so one bad unit can cause a second fault here for each
  // script that names it.
  const auto field = entry.Field(key);
  const auto name = field.String();
  if (!name) return nullptr;
  const auto found = assets.units.find(*name);
  if (found == assets.units.end()) {
    field.Fail("no unit named \"" + *name + "\"");
    return nullptr;
  }
  // A rewarded script that names a banner unit, for example, is refused here at load time.
  if (found->second->GetAdUnitType() != type) {
    field.Fail("unit \"" + *name + "\" is " + ToString(found->second->GetAdUnitType()) + ", expected " +
               ToString(type));
    return nullptr;
  }
  return found->second;
}

// The unit is mandatory for these scripts. Scripts that name the same unit share one object,
// because the map hands out shared pointers.
template <class Script>
std::shared_ptr<AdsUnitScriptBase> DefaultScript(const eng::JsonReader& entry, EAdUnitType type,
                                                 const LoadedAssets& assets) {
  auto unit = NamedUnit(entry, "unit", type, assets);
  if (!unit) return nullptr;
  auto script = std::make_shared<Script>();
  script->SetAdUnit(std::move(unit));
  return script;
}

// Fallback unit and country data are both optional, but one that is present and cannot be read
// rejects the whole script instead of being ignored. The required unit type comes from the script
// class itself.
template <class Script>
std::shared_ptr<AdsUnitScriptBase> FloorScript(const std::string& name, const eng::JsonReader& entry,
                                               LoadedAssets& assets) {
  auto script = std::make_shared<Script>();
  if (entry.Field("fallbackUnit").Present()) {
    auto fallback = NamedUnit(entry, "fallbackUnit", Script::AdUnitType, assets);
    if (!fallback) return nullptr;
    script->SetFallbackAdUnit(std::move(fallback));
  }
  if (const auto data = entry.Field("dataByCountry"); data.Present()) {
    auto read = ReadSuperAdData(data);
    if (!read) return nullptr;
    script->SetDataByCountry(std::move(*read));
  }
  std::string remoteKey;
  if (!entry.Read("remoteKey", remoteKey)) return nullptr;
  // The text variable exists with or without a key: without one it stays empty and the
  // authored floors apply.
  RemoteText& remote = assets.remoteFloors[name];
  // This entry is stored before the caller has accepted the script; ReadScripts removes it again
  // if the script is rejected.
  remote.key = remoteKey;
  remote.variable = std::make_unique<StringVariable>(name + "RemoteFloors");
  remote.variable->resetOn = Scriptable::ResetType::ApplicationStarts;
  // The script gets a plain pointer, while ownership stays with `remoteFloors`.
  script->SetRemoteConfigScript(remote.variable.get());
  return script;
}

// The kind fixes both the class and the ad format, so an entry cannot combine, say, a banner
// script with an interstitial unit.
std::shared_ptr<AdsUnitScriptBase> MakeScript(const std::string& name, const eng::JsonReader& entry,
                                              LoadedAssets& assets) {
  if (!entry.ExpectObject()) return nullptr;
  const auto kindField = entry.Field("kind");
  const auto kind = kindField.String();
  if (!kind) return nullptr;
  if (*kind == "InterstitialAdsScriptDefault")
    return DefaultScript<InterstitialAdsScriptDefault>(entry, EAdUnitType::Interstitial, assets);
  if (*kind == "RewardedAdsScriptDefault")
    return DefaultScript<RewardedAdsScriptDefault>(entry, EAdUnitType::Rewarded, assets);
  if (*kind == "AppOpenAdsScriptDefault")
    return DefaultScript<AppOpenAdsScriptDefault>(entry, EAdUnitType::AppOpen, assets);
  if (*kind == "BannerAdsScriptDefault")
    return DefaultScript<BannerAdsScriptDefault>(entry, EAdUnitType::Banner, assets);
  if (*kind == "SuperAdsScriptInterstitial") return FloorScript<SuperAdsScriptInterstitial>(name, entry, assets);
  if (*kind == "SuperAdsScriptRewarded") return FloorScript<SuperAdsScriptRewarded>(name, entry, assets);
  kindField.Fail("unknown script kind \"" + *kind + "\"");
  return nullptr;
}

void ReadScripts(const eng::JsonReader& scripts, LoadedAssets& out) {
  if (!scripts.Present() || !scripts.ExpectObject()) return;
  for (const std::string& name : MemberNames(scripts)) {
    const auto entry = scripts.Field(name);
    std::shared_ptr<AdsUnitScriptBase> script;
    // A script is kept only if it was made and its entry recorded no fault. Otherwise its remote
    // text goes as well, so BindRemoteKeys never binds a key for a dropped script. For scripts
    // without remote text the erase does nothing.
    if (ReadEntry(entry, [&] { script = MakeScript(name, entry, out); }) && script) out.scripts[name] = script;
    else out.remoteFloors.erase(name);
  }
}

// Whether a script fits a slot: it offers that format's show operation.
template <class Interface>
void ReadSlot(const eng::JsonReader& slots, std::string_view key, const LoadedAssets& assets, std::string& out) {
  // An absent or null slot is a valid choice and leaves the name empty without a fault. `out` is
  // written only after the script was found and fits the format, so a stored name can be resolved
  // later.
  const auto field = slots.Field(key);
  if (!field.Present() || field.IsNull()) return;
  const auto name = field.String();
  if (!name) return;
  const auto found = assets.scripts.find(*name);
  if (found == assets.scripts.end())
    field.Fail("no script named \"" + *name + "\"");
  else if (!dynamic_cast<Interface*>(found->second.get()))
    field.Fail("script \"" + *name + "\" does not show this format");
  else
    out = *name;
}

void ReadSlots(const eng::JsonReader& slots, LoadedAssets& out) {
  if (!slots.Present() || !slots.ExpectObject()) return;
  ReadSlot<IInterstitialAdsScript>(slots, "interstitial", out, out.slots.interstitial);
  ReadSlot<IRewardAdsScript>(slots, "rewarded", out, out.slots.rewarded);
  ReadSlot<IBannerAdsScript>(slots, "banner", out, out.slots.banner);
  ReadSlot<IAppOpenAdsScript>(slots, "appOpen", out, out.slots.appOpen);
}

void ReadAdsInterval(const eng::JsonReader& root, LoadedAssets& out) {
  const auto field = root.Field("adsInterval");
  if (!field.Present() || !field.ExpectObject()) return;
  int value = 0;
  if (field.Read("value", value, 0)) out.adsInterval->SetValue(value);
  // Read whether or not the value was accepted, so a bad authored interval does not also lose the
  // remote key.
  field.Read("remoteKey", out.adsIntervalKey);
}

// Units must come before scripts and scripts before slots; in another order the name lookups would
// fail. The faults are taken last, once every stage has added its own.
std::unique_ptr<LoadedAssets> Read(const nlohmann::json& document, std::vector<std::string>& faults) {
  auto assets = std::make_unique<LoadedAssets>();
  assets->adsInterval->resetOn = Scriptable::ResetType::ApplicationStarts;
  const eng::JsonReader root(document);
  if (root.ExpectObject()) {
    ReadAdsInterval(root, *assets);
    root.Read("bannerCollapsedInterval", assets->bannerCollapsedInterval, 0);
    ReadUnits(root.Field("units"), *assets);
    ReadScripts(root.Field("scripts"), *assets);
    ReadSlots(root.Field("slots"), *assets);
  }
  faults = root.Errors();
  return assets;
}

// The faults are logged before they are moved into the set, and the previous set is released by
// the assignment.
void Install(std::unique_ptr<LoadedAssets> assets, std::vector<std::string> faults) {
  for (const std::string& fault : faults) VDebug::LogError("Ad settings " + fault, AdStatic::DEBUG_CONTEXT);
  assets->faults = std::move(faults);
  State() = std::move(assets);
}

// Every path installs a set, even for a missing asset, so the dereference is valid and a failed
// load is not repeated on each call.
LoadedAssets& Loaded() {
  if (!State()) {
    if (const auto text = eng::Resources::LoadText(AdAssets::kAssetPath))
      AdAssets::LoadFromText(*text);
    else
      Install(std::make_unique<LoadedAssets>(), {std::string(AdAssets::kAssetPath) + ": missing"});
  }
  return *State();
}

// The empty name is caught here because Script() would log an error for it, and an unassigned slot
// is not an error.
std::shared_ptr<AdsUnitScriptBase> ScriptOrNull(const std::string& name) {
  if (name.empty()) return nullptr;
  return AdAssets::Script(name);
}

}  // namespace

// True means that the text parsed and its root is an object; single entries may still have failed,
// which Faults() shows. Text that does not parse also replaces the earlier set, with an empty one.
bool AdAssets::LoadFromText(const std::string& text) {
  const eng::JsonDocument document = eng::ParseJson(text);
  if (!document) {
    Install(std::make_unique<LoadedAssets>(), {std::string(kAssetPath) + ": " + document.error});
    return false;
  }
  std::vector<std::string> faults;
  auto assets = Read(*document.value, faults);
  const bool isObject = document.value->is_object();
  Install(std::move(assets), std::move(faults));
  return isObject;
}

std::shared_ptr<AdUnit> AdAssets::Unit(const std::string& name) {
  const auto& units = Loaded().units;
  if (auto found = units.find(name); found != units.end()) return found->second;
  VDebug::LogError("No ad unit named " + name + " in the ad settings", AdStatic::DEBUG_CONTEXT);
  return nullptr;
}

std::shared_ptr<AdsUnitScriptBase> AdAssets::Script(const std::string& name) {
  const auto& scripts = Loaded().scripts;
  if (auto found = scripts.find(name); found != scripts.end()) return found->second;
  VDebug::LogError("No ad script named " + name + " in the ad settings", AdStatic::DEBUG_CONTEXT);
  return nullptr;
}

AdSlots AdAssets::Slots() {
  const SlotNames names = Loaded().slots;
  return {ScriptOrNull(names.interstitial), ScriptOrNull(names.rewarded), ScriptOrNull(names.banner),
          ScriptOrNull(names.appOpen)};
}

int AdAssets::BannerCollapsedInterval() { return Loaded().bannerCollapsedInterval; }

// The reference belongs to the current set, so it must be fetched again after another load or
// Unload.
Scriptable::IntVariable& AdAssets::AdsInterval() { return *Loaded().adsInterval; }

// Null for an unknown script and also for one without a remote key, although the variable itself
// exists in the second case.
Scriptable::StringVariable* AdAssets::RemoteFloors(const std::string& scriptName) {
  auto& floors = Loaded().remoteFloors;
  const auto found = floors.find(scriptName);
  return found == floors.end() || found->second.key.empty() ? nullptr : found->second.variable.get();
}

void AdAssets::BindRemoteKeys(RemoteConfig::RemoteConfig& remote) {
  LoadedAssets& assets = Loaded();
  if (assets.bound) return;
  // Set before the work starts, so later calls on the same set return early and no key is bound
  // twice.
  assets.bound = true;
  // Bound after the fetch (the facade starts after the loading screen), the binding alone
  // would wait for a fetch that already happened: take what it brought now.
  const bool fetched = Static::IsRemoteConfigFetch;
  using Remote = RemoteConfig::RemoteConfig;
  if (!assets.adsIntervalKey.empty()) {
    remote.Bind(assets.adsIntervalKey, assets.adsInterval.get());
    if (fetched)
      assets.adsInterval->SetValue(Remote::GetRemoteConfig<int>(assets.adsIntervalKey, assets.adsInterval->Value()));
  }
  for (auto& [name, text] : assets.remoteFloors) {
    if (text.key.empty()) continue;
    remote.Bind(text.key, text.variable.get());
    if (fetched) text.variable->SetValue(Remote::GetRemoteConfig<std::string>(text.key, text.variable->Value()));
  }
}

const std::vector<std::string>& AdAssets::Faults() { return Loaded().faults; }

// The next access reads the asset at kAssetPath again, even if the dropped set came from another
// text given to LoadFromText.
void AdAssets::Unload() { State().reset(); }

// An installed maker takes over for every network and type. Without one, the position is passed on
// only for types other than interstitial and rewarded.
std::shared_ptr<AdUnit> AdAssets::MakeUnit(EAdNetwork network, EAdUnitType type, const std::string& id,
                                           EBannerPosition position) {
  if (const UnitMaker& maker = InstalledMaker()) return maker(network, type, id, position);
  if (type == EAdUnitType::Interstitial || type == EAdUnitType::Rewarded)
    return AdUnitFactory::CreateAdUnit(network, type, id);
  return AdUnitFactory::CreateAnyAdUnit(network, type, id, position);
}

// Affects only units made from now on; units already loaded stay as they are until the settings
// are loaded again.
void AdAssets::SetUnitMaker(UnitMaker maker) { InstalledMaker() = std::move(maker); }

}  // namespace Vantor::Monetization
