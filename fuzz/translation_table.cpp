// The translation table (CSV). Every row kept has one text per language, and a table that
// reads, written back with every cell quoted, reads to the same table without a problem. A
// quoted CRLF reads as a line break, so a cell holding CR CR LF keeps one CRLF that a second
// read turns into a line break: keys, languages and texts are compared with their CRLFs as
// line breaks.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "services/localization/TranslationTable.h"

namespace {

void AppendCell(std::string& csv, std::string_view cell) {
  csv += '"';
  for (char c : cell) {
    if (c == '"') csv += '"';
    csv += c;
  }
  csv += '"';
}

std::string WithLineBreaks(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

nLocalization::TranslationTable WithLineBreaks(const nLocalization::TranslationTable& table) {
  nLocalization::TranslationTable plain;
  for (const auto& [key, texts] : table.texts) {
    std::vector<std::string>& kept = plain.texts[WithLineBreaks(key)];
    for (const std::string& text : texts) kept.push_back(WithLineBreaks(text));
  }
  for (const std::string& language : table.languages) plain.languages.push_back(WithLineBreaks(language));
  return plain;
}

std::string WriteTable(const nLocalization::TranslationTable& table) {
  std::string csv = "Key";
  for (const std::string& language : table.languages) {
    csv += ',';
    AppendCell(csv, language);
  }
  csv += '\n';
  for (const auto& [key, texts] : table.texts) {
    AppendCell(csv, key);
    for (const std::string& text : texts) {
      csv += ',';
      AppendCell(csv, text);
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = nLocalization::ReadTranslationTable(fuzz::Text(data, size), "fuzz.csv");
  const nLocalization::TranslationTable& table = read.table;
  for (const auto& [key, texts] : table.texts) FUZZ_CHECK(texts.size() == table.languages.size());
  if (table.languages.empty()) return 0;
  const auto again = nLocalization::ReadTranslationTable(WriteTable(table), "written.csv");
  FUZZ_CHECK(again.problems.empty());
  const nLocalization::TranslationTable expected = WithLineBreaks(table);
  FUZZ_CHECK(WithLineBreaks(again.table).languages == expected.languages);
  FUZZ_CHECK(WithLineBreaks(again.table).texts == expected.texts);
  return 0;
}
