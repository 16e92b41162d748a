#pragma once
// The player's language and every translated text of the game.
//
// The game's texts are keys into the translation table (assets/Localization/Localization.csv).
// `InitLocalization` runs once at start-up, before the first screen builds its texts: it reads
// the table and settles the language: the one the player chose (kept in the settings store as
// "UserLanguage"), or on a first launch the device's language when the language pop-up offers
// it, else English. `SelectLanguage` switches, stores the choice, and every `LocalizedLabel`
// follows at once.
//
// Until `InitLocalization` runs the table is read on first use and texts are English, so a
// screen built early still reads right. A missing table or language is logged and the game
// goes on in English (a key missing everywhere is shown as the key).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "playerdata/PrefsValue.h"
#include "services/localization/TranslationReader.h"

namespace platform {
class DeviceInfo;
}

namespace nLocalization {

// The languages of the game; a language's name is its enumerator's name.
enum class TypeLanguage { English, Chinese, Japanese, Korean, Italian, Spanish, German, French, Portuguese };

class LocalizationController {
 public:
  static constexpr std::string_view kTablePath = "Localization/Localization.csv";
  static constexpr std::array<std::string_view, 9> ListLanguages = {
      "English", "Chinese", "Japanese", "Korean", "Italian", "Spanish", "German", "French", "Portuguese"};
  // The language pop-up offers the first eight; Portuguese is selectable by code only.
  static constexpr size_t kOfferedLanguageCount = 8;

  static lib::tarn::PersistentDataObject::PrefsValue<std::string>& UserLanguage();

  // Reads the table and applies the settled language (the device's from platform services).
  static void InitLocalization();
  static void InitLocalization(platform::DeviceInfo* device);

  // Ignored unless `language` is one of ListLanguages; otherwise logs "Select Language: " +
  // language, stores it and makes it current, which refreshes every label.
  static void SelectLanguage(const std::string& language);

  static const std::string& CurrentLanguage();
  static std::string Translate(std::string_view key);
  // With values for {0}, {1}, ...: a translation that cannot take them (stray braces, too few
  // values) is logged and shown as it is.
  static std::string Translate(std::string_view key, const std::vector<std::string>& values);

  // Called after every language change.
  [[nodiscard]] static eng::Subscription OnLanguageChanged(std::function<void()> listener);

  static std::string_view NameOf(TypeLanguage language);
  static std::optional<TypeLanguage> Parse(std::string_view name);
  // The language a first launch starts in for the system's language ("de", "zh", also with a
  // region as "de-AT" or "zh_TW"): one of the offered languages, else English.
  static std::string FirstLaunchLanguage(std::string_view systemLanguage);

  // Forgets the table and the current language (the process reset, tests); the next use reads
  // the table again.
  static void Reset();
  static TranslationReader& Reader();

 private:
  static void LoadTable();
  static void ApplyLanguage(const std::string& language);
};

}  // namespace nLocalization
