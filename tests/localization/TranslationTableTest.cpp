/*
 * Checks the path from CSV text to a finished line: reading the table, reporting rows and headers
 * that cannot be used, and putting values into placeholders. The reader returns the table together
 * with its list of problems and also logs them, so the tests compare both. The last test runs the
 * reader and the formatter over the translations shipped with the game, so a mistake in that file
 * fails here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "services/localization/LocalizationController.h"
#include "services/localization/TextFormat.h"
#include "services/localization/TranslationTable.h"

namespace {

using nLocalization::FormatFault;
using nLocalization::FormatPlaceholders;
using nLocalization::LocalizationController;
using nLocalization::ReadTranslationTable;

// Gives "<missing>" when nothing is found, so that a missing entry can be told from an empty cell,
// which gives "".
std::string Text(const nLocalization::TranslationTable& table, const std::string& key, const std::string& language) {
  const auto text = table.Find(key, language);
  return text ? std::string(*text) : "<missing>";
}

TEST(TranslationTableTest, ReadsASpreadsheetExportWithBomCrlfAndQuotedCells) {
  const std::string csv =
      "\xEF\xBB\xBFKey,English,German\r\n"
      "Menu.Play,Play,Spielen\r\n"
      "Comma,\"Tubes, balls\",\"Röhren, Kugeln\"\r\n"
      "Quote,\"Say \"\"hi\"\"\",\"\"\"Hallo\"\"\"\r\n"
      "Break,\"one\r\ntwo\",\"eins\nzwei\"\r\n"
      "\r\n"
      ",,\r\n"  // an empty row of the spreadsheet
      "Empty,,\r\n"
      "Last,end,Ende";  // no line end after the last row
  eng::LogCapture log;
  const auto read = ReadTranslationTable(csv, "table.csv");
  // The message is built only when the check fails, that is when there is a first problem to show.
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  EXPECT_EQ(read.table.languages, (std::vector<std::string>{"English", "German"}));
  EXPECT_EQ(Text(read.table, "Menu.Play", "German"), "Spielen");
  EXPECT_EQ(Text(read.table, "Comma", "English"), "Tubes, balls");
  EXPECT_EQ(Text(read.table, "Comma", "German"), "Röhren, Kugeln");
  EXPECT_EQ(Text(read.table, "Quote", "English"), "Say \"hi\"");
  EXPECT_EQ(Text(read.table, "Quote", "German"), "\"Hallo\"");
  // A CRLF inside a quoted cell is read as a single "\n".
  EXPECT_EQ(Text(read.table, "Break", "English"), "one\ntwo");
  EXPECT_EQ(Text(read.table, "Break", "German"), "eins\nzwei");
  // A row with a key and no texts is kept with empty texts, while the blank line and the row of
  // bare commas are dropped without a problem.
  EXPECT_EQ(Text(read.table, "Empty", "German"), "");
  EXPECT_EQ(Text(read.table, "Last", "German"), "Ende");
  // Menu.Play, Comma, Quote, Break, Empty and Last.
  EXPECT_EQ(read.table.texts.size(), 6u);
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 0u);
}

TEST(TranslationTableTest, MalformedRowsAreLoggedWithTheirLineAndSkipped) {
  const std::string csv =
      "Key,English,German\n"            // 1
      "Good,Good,Gut\n"                 // 2
      "Short,only one\n"                // 3
      "Long,a,b,c\n"                    // 4
      "Multi,\"spans\ntwo lines\",x\n"  // 5-6
      "Good,again,wieder\n"             // 7
      "After,\"closed\"x,y\n"           // 8
      ",no key,kein\n"                  // 9
      "Open,\"never closed,z\n"         // 10
      "Tail,Tail,Ende\n";               // 11: read on after the unterminated quote
  eng::LogCapture log;
  const auto read = ReadTranslationTable(csv, "table.csv");
  const std::vector<std::string> expected = {
      "table.csv line 3: 2 cells where the header has 3: row skipped",
      "table.csv line 4: 4 cells where the header has 3: row skipped",
      "table.csv line 7: the key Good appears again: row skipped",
      "table.csv line 8: text after a closing quote: row skipped",
      "table.csv line 9: the key is empty: row skipped",
      "table.csv line 10: unterminated quote: row skipped",
  };
  // Compares the whole list, so the order of the problems and the absence of others are checked
  // too.
  EXPECT_EQ(read.problems, expected);
  for (const std::string& problem : expected) EXPECT_TRUE(log.Contains(problem)) << problem;
  EXPECT_EQ(Text(read.table, "Good", "German"), "Gut");  // the first row of a repeated key wins
  EXPECT_EQ(Text(read.table, "Multi", "English"), "spans\ntwo lines");
  EXPECT_EQ(Text(read.table, "Tail", "German"), "Ende");
  // Good, Multi and Tail; a skipped row leaves nothing behind.
  EXPECT_EQ(read.table.texts.size(), 3u);
}

TEST(TranslationTableTest, AnUnusableHeaderGivesAnEmptyTable) {
  // A fault in the header refuses the whole table, not just the column it is in, since every row
  // is matched to the languages by position.
  const std::pair<std::string, std::string> cases[] = {
      {"", "table.csv: no header: no translation is read"},
      {"Name,English\nA,a\n", "table.csv line 1: the header must start with the column \"Key\": no translation is read"},
      {"Key\nA\n", "table.csv line 1: the header names no language: no translation is read"},
      {"Key,English,,German\n", "table.csv line 1: column 3 has no language name: no translation is read"},
      {"Key,English,English\n", "table.csv line 1: the language English appears twice: no translation is read"},
      {"Key,\"English\n", "table.csv line 1: unterminated quote in the header: no translation is read"},
  };
  for (const auto& [csv, message] : cases) {
    eng::LogCapture log;
    const auto read = ReadTranslationTable(csv, "table.csv");
    // The languages read before the fault are dropped too: "Key,English,,German" does not leave
    // English behind.
    EXPECT_TRUE(read.table.languages.empty()) << csv;
    EXPECT_TRUE(read.table.texts.empty()) << csv;
    EXPECT_TRUE(log.Contains(message)) << csv;
  }
}

TEST(TextFormatTest, PlaceholdersTakeTheirValuesAndBadTextsAreRefused) {
  // Two values, so {0} and {1} can be filled and {2} is the first index without one.
  const std::vector<std::string> values = {"12", "x"};
  // Values may be used in any order and more than once. Doubled braces stand for one literal
  // brace, so "{{0}}" becomes "{0}" and takes no value.
  const std::pair<std::string, std::string> formatted[] = {
      {"Level {0}", "Level 12"},
      {"{1}{0}{1}", "x12x"},
      {"第{0}关", "第12关"},
      {"{{0}} and {0}", "{0} and 12"},
      {"no placeholder", "no placeholder"},
  };
  for (const auto& [text, expected] : formatted) {
    const auto result = FormatPlaceholders(text, values);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << text;
    EXPECT_EQ(std::get<std::string>(result), expected);
  }
  // Positions count from 1 and point at the brace: in "Level 0}" seven characters come before it,
  // so it is reported at 8. The twenty-digit index is too large for 64 bits and is refused like
  // any other bad placeholder.
  const std::pair<std::string, std::string> refused[] = {
      {"Level {2}", "no value for {2}"},
      {"Level {0", "a stray brace at character 7"},
      {"Level 0}", "a stray brace at character 8"},
      {"Level {}", "a stray brace at character 7"},
      {"Level {a}", "a stray brace at character 7"},
      {"Level {0:N}", "a stray brace at character 7"},
      {"{99999999999999999999}", "a stray brace at character 1"},
  };
  for (const auto& [text, why] : refused) {
    const auto result = FormatPlaceholders(text, values);
    // Stops the test here, because std::get on the other alternative would throw.
    ASSERT_TRUE(std::holds_alternative<FormatFault>(result)) << text;
    EXPECT_EQ(std::get<FormatFault>(result).why, why) << text;
  }
}

// Collects the distinct placeholders of a text. As a set it ignores order and repeats, so
// "{1}{0}{1}" gives {0} and {1}, and a translation is free to move a placeholder or use it twice.
std::set<std::string> PlaceholdersOf(const std::string& text) {
  static const std::regex placeholder(R"(\{\d+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST(ShippedTranslationsTest, EveryKeyHasNineTextsWithTheSamePlaceholders) {
  // Opened as binary so that the reader gets the line ends and any byte order mark exactly as
  // shipped.
  std::ifstream file(TUBESORT_SHIPPED_TRANSLATIONS, std::ios::binary);
  ASSERT_TRUE(file) << TUBESORT_SHIPPED_TRANSLATIONS;
  std::stringstream content;
  content << file.rdbuf();
  const auto read = ReadTranslationTable(content.str(), "Localization.csv");
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  // Must hold before the loop below, which uses the same index for both lists.
  ASSERT_EQ(read.table.languages.size(), LocalizationController::ListLanguages.size());
  for (size_t i = 0; i < read.table.languages.size(); ++i)
    EXPECT_EQ(read.table.languages[i], LocalizationController::ListLanguages[i]);
  // With no rows the loop over the texts would pass without checking anything.
  ASSERT_FALSE(read.table.texts.empty());
  for (const auto& [key, texts] : read.table.texts) {
    // The first column is the reference, and the others must use exactly the same placeholders.
    const std::set<std::string> english = PlaceholdersOf(texts[0]);
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string& language = read.table.languages[i];
      EXPECT_FALSE(texts[i].empty()) << key << " has no " << language << " text";
      EXPECT_EQ(PlaceholdersOf(texts[i]), english) << key << " in " << language;
      // Three values cover {0} to {2}; a text using {3} would fail here as well as one with a
      // stray brace.
      EXPECT_TRUE(std::holds_alternative<std::string>(FormatPlaceholders(texts[i], {"1", "2", "3"})))
          << key << " in " << language << " has stray braces";
    }
  }
  // The texts every screen starts with, and those of the language pop-up.
  for (const char* key : {"Menu.Title", "Menu.Play", "Gameplay.Level", "SpecialLevel.Title", "SpecialLevel.Quit",
                          "Endgame.WellDone", "Endgame.Next", "Language.Title", "Common.OK"})
    EXPECT_TRUE(read.table.texts.contains(key)) << key;
  // A language's name is written in its own script whatever the current language (the pop-up
  // shows every name, and the fonts of each language hold them all).
  for (std::string_view language : LocalizationController::ListLanguages) {
    const std::string key = "Language." + std::string(language);
    const auto row = read.table.texts.find(key);
    // The row is read right after this, so a missing key has to end the test.
    ASSERT_NE(row, read.table.texts.end()) << key;
    // Starts at 1 because column 0 is the one the others are compared with.
    for (size_t i = 1; i < row->second.size(); ++i)
      EXPECT_EQ(row->second[i], row->second[0]) << key << " in " << read.table.languages[i];
  }
}

}  // namespace
