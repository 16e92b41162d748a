/*
 * Turns CSV text into a table of translations in two stages: a cursor cuts the text into records,
 * and a builder checks each record and stores it. The first record that is not blank must be a
 * usable header, or the result is an empty table. Later records become rows or are skipped with a
 * reported problem. A stored row holds exactly one text per language, and lookups rely on that
 * when they use a column number as an index into the row.
 */
#include "services/localization/TranslationTable.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace nLocalization {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One record of the file: its cells, or why it cannot be used.
struct Record {
  std::vector<std::string> cells;
  std::string fault;  // empty when the record is whole
  int line = 0;       // the line it starts on
};

// Walks the file record by record, keeping the line count.
class CsvCursor {
 public:
  explicit CsvCursor(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
  }

  bool AtEnd() const { return pos_ >= text_.size(); }

  // Reads one record and its line end; the caller checks AtEnd first. A comma promises another
  // cell, so "a," at the end of the file gives two cells, the second empty.
  Record Next() {
    Record record;
    record.line = line_;
    const size_t start = pos_;
    std::string cell;
    for (;;) {
      // Only a quote at the very start of a cell opens a quoted cell; later in a plain cell it is
      // ordinary text.
      if (Peek() == '"') {
        ++pos_;
        if (!ReadQuoted(cell)) {
          // The quote runs to the end of the file: only this row is given up, reading goes on
          // at the line after the one it started on.
          record.fault = "unterminated quote";
          // ReadQuoted has moved both the position and the line count to the end of the file, so
          // both are set back before the line is skipped.
          ResumeAfterLineOf(start, record.line);
          return record;
        }
        // Catches input such as "a"b, where the closing quote is followed by neither a comma nor a
        // line end. The skip starts from the line the quote closed on, which can be later than the
        // record's first line.
        if (!AtEnd() && Peek() != ',' && !AtLineEnd()) {
          record.fault = "text after a closing quote";
          SkipRestOfLine();
          return record;
        }
      } else {
        ReadPlain(cell);
      }
      record.cells.push_back(std::move(cell));
      // A moved-from string has no guaranteed content, so it is emptied before the next cell is
      // appended to it.
      cell.clear();
      if (!AtEnd() && Peek() == ',') {
        ++pos_;
        continue;
      }
      SkipLineEnd();
      return record;
    }
  }

 private:
  // The '\0' at the end spares callers a bounds check, but a real NUL in the text looks the same,
  // so loops test AtEnd as well.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  // A carriage return ends the line only before a line feed or as the last character; anywhere
  // else it is part of the cell.
  bool AtLineEnd() const {
    return Peek() == '\n' || (Peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ||
           (Peek() == '\r' && pos_ + 1 == text_.size());
  }
  void SkipLineEnd() {
    if (Peek() == '\r') ++pos_;
    if (Peek() == '\n') {
      ++pos_;
      ++line_;
    }
  }
  void SkipRestOfLine() {
    while (!AtEnd() && Peek() != '\n') ++pos_;
    SkipLineEnd();
  }
  void ResumeAfterLineOf(size_t start, int line) {
    pos_ = start;
    line_ = line;
    SkipRestOfLine();
  }

  // Up to the closing quote; doubled quotes are one quote, CRLF inside is a plain line break.
  bool ReadQuoted(std::string& cell) {
    while (!AtEnd()) {
      const char c = text_[pos_++];
      if (c == '"') {
        // In "a""b" the second quote is followed by another, so the cell becomes a"b; a quote
        // followed by anything else closes the cell.
        if (Peek() != '"') return true;
        ++pos_;
        cell += '"';
      } else if (c == '\r' && Peek() == '\n') {
        // Drops the carriage return only; the next turn adds the line feed and counts the line.
        continue;
      } else {
        if (c == '\n') ++line_;
        cell += c;
      }
    }
    return false;
  }

  void ReadPlain(std::string& cell) {
    while (!AtEnd() && Peek() != ',' && !AtLineEnd()) cell += text_[pos_++];
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// An empty line, or an empty row of a spreadsheet (exported as commas alone).
bool IsBlank(const Record& record) {
  // A faulty record may have no cells, and all_of is true for none, so without this test it would
  // pass as blank and its fault would go unreported.
  return record.fault.empty() &&
         std::all_of(record.cells.begin(), record.cells.end(), [](const std::string& cell) { return cell.empty(); });
}

std::string Where(std::string_view source, int line) { return std::string(source) + " line " + std::to_string(line) + ": "; }

// TakeHeader has to succeed before any TakeRow, because rows are measured against the header's
// languages. The source name is held as a view and must outlive the builder.
class TableBuilder {
 public:
  explicit TableBuilder(std::string_view source) : source_(source) {}

  bool TakeHeader(const Record& header) {
    if (!header.fault.empty()) return Refuse(header.line, header.fault + " in the header");
    if (header.cells.empty() || header.cells[0] != "Key")
      return Refuse(header.line, "the header must start with the column \"Key\"");
    std::set<std::string> seen;
    for (size_t i = 1; i < header.cells.size(); ++i) {
      const std::string& language = header.cells[i];
      if (language.empty()) return Refuse(header.line, "column " + std::to_string(i + 1) + " has no language name");
      if (!seen.insert(language).second) return Refuse(header.line, "the language " + language + " appears twice");
    }
    if (seen.empty()) return Refuse(header.line, "the header names no language");
    // Assigned only after every check has passed, so a refused header leaves the table empty.
    read_.table.languages.assign(header.cells.begin() + 1, header.cells.end());
    return true;
  }

  void TakeRow(Record row) {
    // One more than the languages, for the key: "Key,English,Chinese" expects 3 cells.
    const size_t expected = read_.table.languages.size() + 1;
    if (!row.fault.empty()) return Skip(row.line, row.fault);
    if (row.cells.size() != expected)
      return Skip(row.line, std::to_string(row.cells.size()) + " cells where the header has " + std::to_string(expected));
    std::string key = std::move(row.cells[0]);
    if (key.empty()) return Skip(row.line, "the key is empty");
    // The first row with a key wins; a later one does not overwrite it.
    if (read_.table.texts.contains(key)) return Skip(row.line, "the key " + key + " appears again");
    read_.table.texts.emplace(std::move(key), std::vector<std::string>(std::make_move_iterator(row.cells.begin() + 1),
                                                                       std::make_move_iterator(row.cells.end())));
  }

  TranslationTableRead Finish() && { return std::move(read_); }

 private:
  bool Refuse(int line, const std::string& why) {
    Report(Where(source_, line) + why + ": no translation is read");
    return false;
  }
  void Skip(int line, const std::string& why) { Report(Where(source_, line) + why + ": row skipped"); }
  void Report(std::string message) {
    eng::Log::Warning(message);
    read_.problems.push_back(std::move(message));
  }

  std::string_view source_;
  TranslationTableRead read_;
};

}  // namespace

std::optional<size_t> TranslationTable::ColumnOf(std::string_view language) const {
  const auto found = std::find(languages.begin(), languages.end(), language);
  if (found == languages.end()) return std::nullopt;
  return static_cast<size_t>(found - languages.begin());
}

std::optional<std::string_view> TranslationTable::Find(std::string_view key, std::string_view language) const {
  const auto column = ColumnOf(language);
  if (!column) return std::nullopt;
  const auto row = texts.find(key);
  if (row == texts.end()) return std::nullopt;
  // The view points into the table's own string and is valid only while that row is kept
  // unchanged.
  return std::string_view(row->second[*column]);
}

TranslationTableRead ReadTranslationTable(std::string_view csv, std::string_view source) {
  CsvCursor cursor(csv);
  TableBuilder builder(source);
  bool haveHeader = false;
  while (!cursor.AtEnd()) {
    Record record = cursor.Next();
    // Blank records are dropped before the header test, so empty lines may come before the header.
    if (IsBlank(record)) continue;
    if (!haveHeader) {
      if (!builder.TakeHeader(record)) return std::move(builder).Finish();
      haveHeader = true;
      continue;
    }
    builder.TakeRow(std::move(record));
  }
  // Reached when the text is empty or holds nothing but blank records, so there is no line number
  // to report.
  if (!haveHeader) {
    TranslationTableRead empty;
    empty.problems.push_back(std::string(source) + ": no header: no translation is read");
    eng::Log::Warning(empty.problems.back());
    return empty;
  }
  return std::move(builder).Finish();
}

}  // namespace nLocalization
