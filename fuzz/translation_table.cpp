// The translation table (CSV). Every row kept has one text per language, and a table that
// reads, written back with every cell quoted, reads to the same table without a problem.
// Tables with a carriage return in a cell are left out of the round trip: a quoted CRLF reads
// as a line break (spreadsheets write their line breaks so) while a lone CR stays, so a cell
// read from CR CR LF holds a new CRLF that the next read turns into a line break.
#include <algorithm>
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

bool HasCarriageReturn(const nLocalization::TranslationTable& table) {
  const auto has = [](const std::string& text) { return text.find('\r') != std::string::npos; };
  for (const auto& [key, texts] : table.texts)
    if (has(key) || std::any_of(texts.begin(), texts.end(), has)) return true;
  return std::any_of(table.languages.begin(), table.languages.end(), has);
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
  if (table.languages.empty() || HasCarriageReturn(table)) return 0;
  const auto again = nLocalization::ReadTranslationTable(WriteTable(table), "written.csv");
  FUZZ_CHECK(again.problems.empty());
  FUZZ_CHECK(again.table.languages == table.languages);
  FUZZ_CHECK(again.table.texts == table.texts);
  return 0;
}
