// The framework's settings asset (PellarSettings) and the scriptable assets of every kind,
// read from a scratch asset folder as the game reads them. Any text gives an asset in range; a
// faulty file is one logged fault naming the asset and, for an object, its field first, and the
// class defaults, whole; a file that reads, written back with every authored field, reads to
// the same asset.
#include <string>
#include <tuple>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "framework/host/PellarSettings.h"
#include "framework/scriptable/ScriptableAssets.h"
#include "framework/scriptable/ScriptableEvent.h"
#include "framework/scriptable/ScriptableList.h"
#include "framework/scriptable/Variables.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SettingsAsset.h"

namespace {

using namespace Vantor::Scriptable;
using nlohmann::json;
using Vantor::PellarSettings;

// Empty until LLVMFuzzerInitialize assigns the scratch folder through the returned reference; both
// asset loaders below write their files under it.
std::filesystem::path& AssetDir() {
  static std::filesystem::path dir;
  return dir;
}

// ---------------------------------------------------------------- PellarSettings

auto Fields() {
  // make_tuple stores copies, so a snapshot keeps its values when a later read replaces the
  // settings. The order here must match the names bound in Written, which unpacks the tuple by
  // position.
  return std::make_tuple(PellarSettings::RuntimeDebug(), PellarSettings::DebugView(),
                         PellarSettings::EnablePrivacyFirstOpen(), PellarSettings::EnableMultipleTouch(),
                         PellarSettings::RequireInternet(), PellarSettings::TargetFrameRate(),
                         PellarSettings::PrivacyUrl(), PellarSettings::PrivacyTitle(), PellarSettings::PrivacyMessage());
}
using PellarFields = decltype(Fields());

// Set once, from an asset of "{}", before the first input runs, and only compared against after
// that.
PellarFields& DefaultFields() {
  static PellarFields defaults;
  return defaults;
}

std::string Written(const PellarFields& fields) {
  const auto& [runtimeDebug, debugView, privacyFirstOpen, multipleTouch, requireInternet, frameRate, url, title,
               message] = fields;
  return json{{"runtimeDebug", runtimeDebug}, {"debugView", debugView}, {"enablePrivacyFirstOpen", privacyFirstOpen},
              {"enableMultipleTouch", multipleTouch}, {"requireInternet", requireInternet},
              {"targetFrameRate", int(frameRate)}, {"privacyUrl", url}, {"privacyTitle", title},
              {"privacyMessage", message}}
      .dump();
}

// Reads the input as the settings asset, then either compares the result with the defaults (a
// fault was logged) or writes the fields out and reads them a second time.
void CheckPellarSettings(std::string_view text, const eng::JsonDocument& document) {
  const std::string fault = fuzz::ReadSettingsAsset<PellarSettings>(AssetDir(), text);
  FUZZ_CHECK(PellarSettings::IsLoadedFromAsset());
  const int rate = int(PellarSettings::TargetFrameRate());
  // Checked before the fault is looked at, so the defaults must have one of these rates too.
  FUZZ_CHECK(rate == -1 || rate == 60 || rate == 120 || rate == 240);
  if (!fault.empty()) {
    FUZZ_CHECK(Fields() == DefaultFields());
    // Text that does not parse, or parses to an array or a bare value, has no field to blame, so
    // the field name is asked for only with an object.
    if (document && document.value->is_object())
      FUZZ_CHECK(fuzz::NamesField(fault, {"runtimeDebug", "debugView", "enablePrivacyFirstOpen", "enableMultipleTouch",
                                          "requireInternet", "targetFrameRate", "privacyUrl", "privacyTitle",
                                          "privacyMessage"}));
    return;
  }
  FUZZ_CHECK(document && document.value->is_object());
  // Kept as a copy because the next line loads the settings again; comparing live values would
  // compare the second read with itself.
  const PellarFields first = Fields();
  FUZZ_CHECK(fuzz::ReadSettingsAsset<PellarSettings>(AssetDir(), Written(first)).empty());
  FUZZ_CHECK(Fields() == first);
}

// ---------------------------------------------------------------- scriptable assets

constexpr const char* kAssetPath = "Scriptable/Fuzz";

template <class A>
constexpr bool kIsVariable = std::is_base_of_v<ScriptableVariableBase, A>;
template <class A>
constexpr bool kIsNumber = std::is_same_v<A, IntVariable> || std::is_same_v<A, FloatVariable>;

// For a Vector2Int this plain overload wins over the template below, which relies on the value
// converting to JSON by itself.
json ValueJson(const Vector2Int& value) { return {{"x", value.x}, {"y", value.y}}; }
template <class T>
json ValueJson(const T& value) {
  return value;
}

// Any value but SceneLoaded is written as ApplicationStarts, so a further reset type needs its own
// name here or it would not survive the round trip.
const char* ResetName(ResetType type) { return type == ResetType::SceneLoaded ? "SceneLoaded" : "ApplicationStarts"; }

// Every authored field of the asset, as its file would hold it.
template <class A>
json Authored(const A& asset) {
  json file = {{"type", asset.TypeName()}, {"description", asset.Description}, {"tagIndex", asset.TagIndex}};
  // The branches must be if constexpr: a member such as saved or minMax need not exist in the
  // other kinds, and a plain if would still have to compile.
  if constexpr (kIsVariable<A>) {
    file["guid"] = asset.Guid();
    file["saveGuid"] = asset.saveGuid == SaveGuidType::Auto ? "Auto" : "Manual";
    file["debugLogEnabled"] = asset.debugLogEnabled;
    file["saved"] = asset.saved;
    file["resetOn"] = ResetName(asset.resetOn);
    file["value"] = ValueJson(asset.InitialValue());
    file["defaultValue"] = ValueJson(asset.DefaultValue());
  } else if constexpr (std::is_base_of_v<ScriptableEventBase, A>) {
    file["debugLogEnabled"] = asset.debugLogEnabled;
  } else {
    file["resetOn"] = ResetName(asset.resetOn);
  }
  if constexpr (kIsNumber<A>) {
    file["isClamped"] = asset.isClamped;
    file["min"] = asset.minMax.Min;
    file["max"] = asset.minMax.Max;
  }
  return file;
}

// Loads the asset afresh from `text`; answers the fault it logged, or the empty text.
template <class A>
std::string LoadAsset(std::string_view text, const A*& asset) {
  fuzz::ReplaceFile(AssetDir() / (std::string(kAssetPath) + ".json"), text);
  // The same path is loaded for every kind and again for the rewritten text, so earlier assets are
  // dropped before the load.
  ScriptableAssets::ForgetAll();
  // The capture has to be in place before Load, since the fault is found only through the log.
  const eng::LogCapture log;
  asset = &ScriptableAssets::Load<A>(kAssetPath);
  const std::string prefix = std::string("Scriptable asset \"") + kAssetPath + "\"";
  for (const eng::LogRecord& record : log.Records())
    if (record.level == eng::LogLevel::Error && record.message.rfind(prefix, 0) == 0) {
      // The required ending also means a fault never comes back as empty text, which callers take
      // for success. A message of the prefix, then ": tagIndex" and the ending, returns from the
      // colon on.
      FUZZ_CHECK(record.message.ends_with("; its defaults are used"));
      return record.message.substr(prefix.size());
    }
  return {};
}

// Loads the input as kind A and compares assets through their Authored JSON, so a field missing
// from Authored is not checked at all.
template <class A>
void CheckAsset(std::string_view text, const eng::JsonDocument& document) {
  const A* asset = nullptr;
  const std::string fault = LoadAsset<A>(text, asset);
  const json authored = Authored(*asset);
  if constexpr (kIsNumber<A>) FUZZ_CHECK(asset->minMax.Min <= asset->minMax.Max);
  if (!fault.empty()) {
    // On a fault the whole JSON must equal that of a newly built asset of the same name, so one
    // non-default value kept from the faulty file fails here.
    FUZZ_CHECK(authored == Authored(A(ScriptableAssets::AssetName(kAssetPath))));
    if (document && document.value->is_object()) {
      FUZZ_CHECK(fault.rfind(": ", 0) == 0);
      // Skips the colon and space checked just above, so the text starts at the field name.
      FUZZ_CHECK(fuzz::NamesField(fault.substr(2), {"type", "description", "tagIndex", "guid", "saveGuid",
                                                    "debugLogEnabled", "saved", "resetOn", "value", "defaultValue",
                                                    "isClamped", "min", "max"}));
    }
    return;
  }
  FUZZ_CHECK(document && document.value->is_object());
  // This repoints asset at the second load, while authored still holds the first one's values.
  FUZZ_CHECK(LoadAsset<A>(authored.dump(), asset).empty());
  FUZZ_CHECK(Authored(*asset) == authored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  AssetDir() = fuzz::ScratchDir("framework-settings");
  eng::Paths::SetAssetDir(AssetDir());
  eng::Settings::Open(AssetDir() / "data");  // saved variables read and write their values here
  // The asset folder must be set by now, and no input read yet: an object without fields leaves
  // each setting at its default, which the next line records.
  fuzz::ReadSettingsAsset<PellarSettings>(AssetDir(), "{}");
  DefaultFields() = Fields();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  // Parsed once for all the checks, which use it only to tell whether the text is an object; the
  // loaders read the text from disk themselves.
  const eng::JsonDocument document = eng::ParseJson(text);
  CheckPellarSettings(text, document);
  CheckAsset<IntVariable>(text, document);
  CheckAsset<FloatVariable>(text, document);
  CheckAsset<BoolVariable>(text, document);
  CheckAsset<StringVariable>(text, document);
  CheckAsset<Vector2IntVariable>(text, document);
  CheckAsset<ScriptableEventNoParam>(text, document);
  CheckAsset<IntEvent>(text, document);
  CheckAsset<ScriptableList<int>>(text, document);
  return 0;
}
