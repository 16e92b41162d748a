#pragma once
// The translation reader: holds the table, keeps the current language, answers a key with its
// text, and tells its listeners when the current language changes.
//
// Answers: the text of the key in the current language; when the key is missing there or its
// text is empty, the warning "Translation not found: <key> (<language>)." and the English text,
// or the key itself when English lacks it too. While the current language has no column, every
// answer comes from English, and the error "Language not found: <language>" is logged once.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "services/localization/TranslationTable.h"

namespace nLocalization {

class TranslationReader {
 public:
  static constexpr std::string_view kFallbackLanguage = "English";

  // Replaces the table; the current language stays.
  void Load(TranslationTable table);
  const TranslationTable& Table() const { return table_; }

  const std::string& CurrentLanguage() const { return currentLanguage_; }
  // Makes `language` current and notifies the listeners when it differs from the current one.
  // A language without a column is still taken (its answers come from English); the error is
  // logged here.
  void SetCurrentLanguage(const std::string& language);

  std::string Translate(std::string_view key) const;

  eng::Signal<> onLanguageChanged;

 private:
  void WarnMissingLanguage(const std::string& language) const;

  TranslationTable table_;
  std::string currentLanguage_{kFallbackLanguage};
  mutable std::set<std::string> reportedMissingLanguages_;  // logged once per table
};

}  // namespace nLocalization
