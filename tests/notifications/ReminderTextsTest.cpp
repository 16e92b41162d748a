// The reminder table: every text in all nine languages, the English ones as the game words them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "services/localization/LocalizationController.h"
#include "services/localization/TranslationTable.h"
#include "services/notification/NotificationController.h"

namespace {

using nLocalization::LocalizationController;
using nNotification::NotificationContent;
using nNotification::NotificationController;

// Reads the table from the asset folder in binary mode, so the parser gets the file's bytes with
// their line ends unconverted. A problem found in it fails the calling test but still returns
// whatever was read.
nLocalization::TranslationTable ShippedReminderTable() {
  std::ifstream file(eng::Paths::AssetDir() / "Localization/Notifications.csv", std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  const auto read = nLocalization::ReadTranslationTable(content.str(), "Notifications.csv");
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  return read.table;
}

// The keys of every reminder the controller posts, daily ones first.
std::vector<NotificationContent> ControllerKeys() {
  // Reset before, to start without an earlier controller, and again after the keys are copied out.
  // The returned list therefore does not depend on the controller, whose reference must not be
  // used past that point.
  eng::Engine::Reset();
  const auto& controller = nNotification::CreateNotificationController();
  std::vector<NotificationContent> keys(controller.contents.begin(), controller.contents.end());
  keys.insert(keys.end(), controller.contents2.begin(), controller.contents2.end());
  eng::Engine::Reset();
  return keys;
}

TEST(ReminderTextsTest, EveryReminderKeyHasATextInEachOfTheNineLanguages) {
  const auto table = ShippedReminderTable();
  ASSERT_EQ(table.languages.size(), LocalizationController::ListLanguages.size());
  // The order matters as well as the names: a text is found by its column, so two swapped
  // languages would show players the wrong one.
  for (size_t i = 0; i < table.languages.size(); ++i) EXPECT_EQ(table.languages[i], LocalizationController::ListLanguages[i]);
  const auto keys = ControllerKeys();
  // Eight daily reminders and four come-back ones, each with a title key and a body key.
  ASSERT_EQ(keys.size(), 12u);
  for (const auto& content : keys)
    for (const std::string& key : {content.title, content.body}) {
      const auto row = table.texts.find(key);
      // Has to stop the test, because the loop below would otherwise follow an iterator that
      // points at no row.
      ASSERT_NE(row, table.texts.end()) << key;
      for (size_t i = 0; i < row->second.size(); ++i)
        EXPECT_FALSE(row->second[i].empty()) << key << " has no " << table.languages[i] << " text";
    }
  // Every key was found above, so 12 reminders with two keys each account for 24 rows. A larger
  // table holds a row that no reminder refers to.
  EXPECT_EQ(table.texts.size(), keys.size() * 2) << "a reminder row no reminder uses";
}

// The English texts exactly, curly quotes and trailing blanks included: a spreadsheet export
// that trims cells or straightens quotes changes what the player reads.
TEST(ReminderTextsTest, TheEnglishTextsReadAsWritten) {
  // Listed in the order of ControllerKeys, the eight daily reminders first and the four come-back
  // ones after them. The pairs are matched by position, so reordering the controller's contents
  // means reordering this list too.
  const std::vector<std::pair<std::string, std::string>> english = {
      {"Feeling tired?", "“Let Tintaro unwind your stress!”"},
      {"New Levels Unlocked! 🌟 ",
       "“Exciting new levels have been added! Test your skills and unlock hidden mysteries. Can you conquer them all?”"},
      {"Let's have a break!☕🍰", "“Come enjoy fun & awesome levels!”"},
      {"Knock knock 👀", "“It's Tintaro, waiting for you to unlock!”"},
      {"Keep on keeping on! 🙌", "“Only 10% of users can win 20 levels in a row. Can you be one of them?”"},
      {"Are you free tonight?", "“Hey, new levels await you to unlock!🍀”"},
      {"You're doing awesome! 🔥", "“Train your brain with enjoyable & creative puzzles!”"},
      {"Puzzle of the Day! 🌞 ",
       "“Start your day with a mind-bending puzzle! Solve it for a daily boost of brainpower. Let the challenge "
       "begin!”"},
      {"Missed Your Brainy Moves! 😢",
       "*“We've noticed you haven't visited lately. Your puzzles miss you! Come back and showcase your brilliant "
       "strategies!”"},
      {"How are you today? 🍀", "*“A lot of fun challenges are waiting for you to conquer”"},
      {"It's been a while", "*“Come back with Tintaro. We miss you!”"},
      {"It is so lonely without you! 🥺", "*“Loosen up and relax with some amazing levels!💪 ”"},
  };
  // Translate answers in the selected language, so a language left over from another test would
  // make every comparison fail.
  LocalizationController::Reset();  // English
  const auto keys = ControllerKeys();
  // Stops the test on a mismatch, since the loop uses one index for both lists and would run past
  // the end of the shorter one.
  ASSERT_EQ(keys.size(), english.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(NotificationController::Translate(keys[i].title), english[i].first) << keys[i].title;
    EXPECT_EQ(NotificationController::Translate(keys[i].body), english[i].second) << keys[i].body;
  }
}

}  // namespace
