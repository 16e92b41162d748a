/*
 * Answers keys from the loaded table in the current language, falling back to English and then to
 * the key itself, and raises a signal when the language changes.
 */
#include "services/localization/TranslationReader.h"

#include "engine/core/Log.h"

namespace nLocalization {

void TranslationReader::Load(TranslationTable table) {
  table_ = std::move(table);
  reportedMissingLanguages_.clear();
}

void TranslationReader::SetCurrentLanguage(const std::string& language) {
  // Checked before the early return, so choosing the current language again after Load still
  // reports a missing column.
  if (!table_.HasLanguage(language)) WarnMissingLanguage(language);
  if (language == currentLanguage_) return;
  // Set before the signal, so listeners that translate at once get the new language.
  currentLanguage_ = language;
  onLanguageChanged.Raise();
}

void TranslationReader::WarnMissingLanguage(const std::string& language) const {
  if (reportedMissingLanguages_.insert(language).second) eng::Log::Error("Language not found: " + language);
}

std::string TranslationReader::Translate(std::string_view key) const {
  if (!table_.HasLanguage(currentLanguage_)) WarnMissingLanguage(currentLanguage_);
  else if (auto text = table_.Find(key, currentLanguage_); text && !text->empty()) return std::string(*text);
  else eng::Log::Warning("Translation not found: " + std::string(key) + " (" + currentLanguage_ + ").");

  // For English itself the lookup above has already failed.
  if (currentLanguage_ != kFallbackLanguage) {
    if (!table_.HasLanguage(kFallbackLanguage)) WarnMissingLanguage(std::string(kFallbackLanguage));
    else if (auto english = table_.Find(key, kFallbackLanguage); english && !english->empty()) return std::string(*english);
  }
  return std::string(key);
}

}  // namespace nLocalization
