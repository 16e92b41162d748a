/*
 * Chooses the game's language and serves its texts from one translation table. A single lazily
 * made State holds the reader, and the static methods reach the texts through Reader(), which
 * loads the table on first use. InitLocalization loads it at once and applies the stored or system
 * language; SelectLanguage changes both the stored and the current one. The stored choice lives
 * outside State, so Reset does not clear it.
 */
#include "services/localization/LocalizationController.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/present/ui/UIFonts.h"
#include "platform/DeviceInfo.h"
#include "platform/Services.h"
#include "playerdata/StoreLayout.h"
#include "services/localization/TextFormat.h"

namespace nLocalization {
namespace {

using lib::tarn::PersistentDataObject::PrefsValue;

// loaded means that a load was tried, not that it succeeded.
struct State {
  TranslationReader reader;
  bool loaded = false;
};

std::unique_ptr<State>& CurrentState() {
  static std::unique_ptr<State> state;
  return state;
}

State& EnsureState() {
  auto& state = CurrentState();
  if (!state) state = std::make_unique<State>();
  return *state;
}

bool IsListed(std::string_view language) {
  const auto& names = LocalizationController::ListLanguages;
  return std::find(names.begin(), names.end(), language) != names.end();
}

// The regional shapes of the shared ideographs follow the language that shows them.
void MatchCjkShapes(std::string_view language) {
  // Other languages change nothing here: after Japanese, English keeps the Japanese shapes.
  if (language == "Chinese") eng::UIFonts::SetCjkStyle(eng::CjkStyle::SimplifiedChinese);
  else if (language == "Japanese") eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  else if (language == "Korean") eng::UIFonts::SetCjkStyle(eng::CjkStyle::Korean);
}

// A stored language wins if the game lists it. Otherwise the system's language decides, with "en"
// when there is no device, and the result is stored so that the next start finds it.
std::string SettledLanguage(platform::DeviceInfo* device) {
  auto& stored = LocalizationController::UserLanguage();
  // Asks whether a choice was stored at all, since the value has "English" to fall back on and
  // could not tell the two apart.
  if (stored.HasKey()) {
    std::string language = stored.Value();
    if (IsListed(language)) return language;
    eng::Log::Warning("Stored language " + language + " is not one of the game's: choosing again");
  }
  std::string language = LocalizationController::FirstLaunchLanguage(device ? device->SystemLanguage() : "en");
  stored.Value(language);
  return language;
}

}  // namespace

lib::tarn::PersistentDataObject::PrefsValue<std::string>& LocalizationController::UserLanguage() {
  static PrefsValue<std::string> value(nController::StoreLayout::kUserLanguage, "English");
  return value;
}

TranslationReader& LocalizationController::Reader() {
  State& state = EnsureState();
  if (!state.loaded) {
    state.loaded = true;  // one attempt: a missing table is reported once
    LoadTable();
  }
  return state.reader;
}

// Goes to the state directly, because Reader() calls this method. With no table the reader gets an
// empty one, so lookups still have a reader to ask.
void LocalizationController::LoadTable() {
  TranslationReader& reader = EnsureState().reader;
  const auto text = eng::Resources::LoadText(kTablePath);
  if (!text) {
    eng::Log::Error("Localization table " + std::string(kTablePath) + " not found: texts are shown in English");
    reader.Load({});
    return;
  }
  reader.Load(ReadTranslationTable(*text, kTablePath).table);
}

void LocalizationController::InitLocalization() { InitLocalization(platform::Services::Current().device.get()); }

void LocalizationController::InitLocalization(platform::DeviceInfo* device) {
  // Set first, or the Reader() call in ApplyLanguage would load the table a second time.
  EnsureState().loaded = true;
  LoadTable();
  ApplyLanguage(SettledLanguage(device));
}

// An unlisted name is ignored, and both the stored and the current language stay.
void LocalizationController::SelectLanguage(const std::string& language) {
  if (!IsListed(language)) return;
  eng::Log::Info("Select Language: " + language);
  UserLanguage().Value(language);
  ApplyLanguage(language);
}

// The shapes are set before the switch, so texts redrawn because of it already use them.
void LocalizationController::ApplyLanguage(const std::string& language) {
  MatchCjkShapes(language);
  Reader().SetCurrentLanguage(language);
}

const std::string& LocalizationController::CurrentLanguage() { return Reader().CurrentLanguage(); }

std::string LocalizationController::Translate(std::string_view key) { return Reader().Translate(key); }

// If the values do not fit the placeholders, the text is returned unfilled and a warning gives the
// reason, so the caller still has something to show.
std::string LocalizationController::Translate(std::string_view key, const std::vector<std::string>& values) {
  std::string text = Translate(key);
  if (values.empty()) return text;
  auto formatted = FormatPlaceholders(text, values);
  if (auto* done = std::get_if<std::string>(&formatted)) return std::move(*done);
  eng::Log::Warning("Translation of " + std::string(key) + " (" + CurrentLanguage() +
                    ") shown without its values: " + std::get<FormatFault>(formatted).why);
  return text;
}

eng::Subscription LocalizationController::OnLanguageChanged(std::function<void()> listener) {
  return Reader().onLanguageChanged.Connect(std::move(listener));
}

// The enum value is the index into ListLanguages, so both must keep the same order. Parse relies
// on this too.
std::string_view LocalizationController::NameOf(TypeLanguage language) {
  return ListLanguages[static_cast<size_t>(language)];
}

// The match is exact, including case; an unknown name gives no value.
std::optional<TypeLanguage> LocalizationController::Parse(std::string_view name) {
  const auto found = std::find(ListLanguages.begin(), ListLanguages.end(), name);
  if (found == ListLanguages.end()) return std::nullopt;
  return static_cast<TypeLanguage>(found - ListLanguages.begin());
}

std::string LocalizationController::FirstLaunchLanguage(std::string_view systemLanguage) {
  static constexpr std::array<std::pair<std::string_view, TypeLanguage>, kOfferedLanguageCount> kCodes = {{
      {"en", TypeLanguage::English},
      {"zh", TypeLanguage::Chinese},
      {"ja", TypeLanguage::Japanese},
      {"ko", TypeLanguage::Korean},
      {"it", TypeLanguage::Italian},
      {"es", TypeLanguage::Spanish},
      {"de", TypeLanguage::German},
      {"fr", TypeLanguage::French},
  }};
  // Only the language counts, in any spelling a system gives it ("de", "DE", "de-AT", "de_AT").
  std::string primary(systemLanguage.substr(0, systemLanguage.find_first_of("-_")));
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF.
  std::transform(primary.begin(), primary.end(), primary.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const auto& [code, language] : kCodes)
    if (code == primary) return std::string(NameOf(language));
  // "pt-BR" is cut to "pt", which has no entry, so it ends here, as an empty code does.
  return std::string(NameOf(TypeLanguage::English));
}

// Destroys the reader with its listeners, so references from Reader() or CurrentLanguage() must
// not outlive this. The next use starts a new state.
void LocalizationController::Reset() { CurrentState().reset(); }

}  // namespace nLocalization
