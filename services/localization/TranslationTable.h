#pragma once
// The translation table: one row per text key, one column per language, read from a UTF-8 CSV
// file in the form a spreadsheet exports it:
//
//   Key,English,Chinese,...
//   Menu.Play,Play,开始,...
//
// Cells follow the usual quoting (a cell in double quotes may hold commas, line breaks and
// doubled quotes); a byte-order mark and CRLF line ends are accepted. The reader never throws:
// a row it cannot use (a wrong number of cells, an unterminated quote, text after a closing
// quote, an empty or repeated key) is logged with its line and skipped, and the other rows are
// kept. Empty lines and empty rows (commas alone) are passed over.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nLocalization {

struct TranslationTable {
  std::vector<std::string> languages;                     // the header's columns after "Key"
  std::map<std::string, std::vector<std::string>, std::less<>> texts;  // key -> one text per language

  bool HasLanguage(std::string_view language) const { return ColumnOf(language).has_value(); }
  std::optional<size_t> ColumnOf(std::string_view language) const;
  // The text of `key` in `language`, or nullopt when the row or the column is missing.
  std::optional<std::string_view> Find(std::string_view key, std::string_view language) const;
};

struct TranslationTableRead {
  TranslationTable table;
  std::vector<std::string> problems;  // each already written to the log, as "source line N: ..."
};

// Reads the CSV text; `source` names it in the messages. A missing or unusable header gives an
// empty table.
TranslationTableRead ReadTranslationTable(std::string_view csv, std::string_view source);

}  // namespace nLocalization
