/*
 * Checks that a stored value comes back as it was written, and what a reader gets when the store
 * holds nothing, bad text or another kind of value. The tests work from both sides: they write
 * through a holder and look at the raw text with Settings, or plant raw text with Settings and
 * read it through a holder. StoreAndReload carries the round trip over a restart, and
 * ExpectFallbackWithWarning handles the bad text. The notification tests keep one holder and
 * collect the calls of its subscribers in a list.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "playerdata/PrefsValue.h"
#include "playerdata/StoreLayout.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using eng::DateTime;
using eng::Settings;
using lib::tarn::PersistentDataObject::PrefsNativeInt;
using lib::tarn::PersistentDataObject::PrefsValue;
using lib::tarn::PersistentDataObject::PrefsValueAdditionSuffixes;

class PrefsValueTest : public test::FreshStore {
 protected:
  // Writes through a holder, checks the exact stored text, restarts, and reads it back.
  template <class T>
  T StoreAndReload(const T& value, const std::string& expectedText, const T& fallback) {
    PrefsValue<T> holder("value", fallback);
    holder.Value(value);
    // The raw text is compared too, because a writer and a reader that were wrong in the same way
    // would still agree with each other.
    EXPECT_EQ(Settings::GetString("value"), expectedText);
    Restart();
    // A new holder after the restart, so the answer cannot come from the one that wrote it.
    return PrefsValue<T>("value", fallback).Value();
  }
};

TEST_F(PrefsValueTest, IntsAndBoolsAreStoredAsTheirJsonText) {
  // The fallbacks here differ from the stored values, so a read that fell back to its default
  // would fail the comparison.
  EXPECT_EQ(StoreAndReload(100, "100", 0), 100);
  EXPECT_EQ(StoreAndReload(-42, "-42", 0), -42);
  EXPECT_EQ(StoreAndReload(INT32_MIN, "-2147483648", 0), INT32_MIN);
  EXPECT_EQ(StoreAndReload(true, "true", false), true);
  EXPECT_EQ(StoreAndReload(false, "false", true), false);
}

TEST_F(PrefsValueTest, StringsAreStoredAsJsonLiteralsWithEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"ball_1", R"("ball_1")"},
      {"", R"("")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {"back\\slash\nnew line\ttab", R"("back\\slash\nnew line\ttab")"},
      {"Tiếng Việt", R"("Tiếng Việt")"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(StoreAndReload<std::string>(value, text, "default"), value);
}

TEST_F(PrefsValueTest, ListsAreStoredAsCompactArrays) {
  // The element type is spelled out because a braced list gives the compiler nothing to deduce T
  // from. In the last case a stored empty list must win over the fallback {9}: empty is a value,
  // not an absent key.
  EXPECT_EQ(StoreAndReload<std::vector<int>>({3, 7, 12}, "[3,7,12]", {}), (std::vector<int>{3, 7, 12}));
  EXPECT_EQ(StoreAndReload<std::vector<int>>({-1}, "[-1]", {9}), (std::vector<int>{-1}));
  EXPECT_EQ(StoreAndReload<std::vector<int>>({}, "[]", {9}), (std::vector<int>{}));
}

TEST_F(PrefsValueTest, DateTimesKeepTheirKindInTheRoundTripForm) {
  // The seventh argument counts ten-millionths of a second: 2,500,000 of them are written as .25
  // and 1 as .0000001. The last argument of MakeLocal is the offset in minutes, so -(3 * 60 + 30)
  // = -210 becomes -03:30.
  const DateTime cases[] = {
      *DateTime::Make(1970, 1, 1),
      *DateTime::Make(2024, 3, 5, 14, 7, 9, 2'500'000, eng::DateTimeKind::Utc),
      *DateTime::MakeLocal(2024, 3, 5, 14, 7, 9, 0, 7 * 60),
      *DateTime::MakeLocal(2023, 12, 31, 23, 59, 59, 1, -(3 * 60 + 30)),
  };
  const char* texts[] = {R"("1970-01-01T00:00:00")", R"("2024-03-05T14:07:09.25Z")", R"("2024-03-05T14:07:09+07:00")",
                         R"("2023-12-31T23:59:59.0000001-03:30")"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const DateTime back = StoreAndReload(cases[i], texts[i], DateTime::UnixEpoch());
    EXPECT_EQ(back.ToIsoString(), cases[i].ToIsoString());
    EXPECT_EQ(back.Kind(), cases[i].Kind());
  }
}

TEST_F(PrefsValueTest, AnAbsentKeyAnswersTheDefaultSilentlyAndAReadWritesNothing) {
  eng::LogCapture log;
  PrefsValue<int> coin("Coin", 100);
  EXPECT_EQ(coin.Value(), 100);
  // Still no key after the read above: answering a default must not store it, or the changed
  // default below would have no effect.
  EXPECT_FALSE(coin.HasKey());
  coin.defaultValue = 250;  // an untouched value keeps following its default
  EXPECT_EQ(coin.Value(), 250);
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 0u);
}

template <class T>
void ExpectFallbackWithWarning(const std::string& key, const char* storedText, const T& fallback, const char* typeName) {
  // Written through Settings and not through a holder, which would turn the text into valid JSON
  // first.
  Settings::SetString(key, storedText);
  eng::LogCapture log;
  EXPECT_EQ(PrefsValue<T>(key, fallback).Value(), fallback) << storedText;
  // typeName is the name the log prints, not the C++ type, so it has to be given beside T.
  EXPECT_TRUE(log.Contains("Could not deserialize the stored text of key \"" + key + "\" to " + typeName +
                           ": using the default value"))
      << storedText;
  EXPECT_EQ(Settings::GetString(key), storedText);  // the bad text stays until the next write
}

TEST_F(PrefsValueTest, UnreadableTextFallsBackToTheDefaultWithAWarningNamingKeyAndType) {
  // The whole text must be one integer in range: "100 coins" is refused although it starts with a
  // number, and 99999999999 because it is above 2147483647.
  for (const char* text : {"not a number", "3.5", "true", "\"100\"", "99999999999", "1e400", "", "100 coins"})
    ExpectFallbackWithWarning<int>("Coin", text, 100, "System.Int32");
  for (const char* text : {"1", "\"true\"", "yes"}) ExpectFallbackWithWarning<bool>("Sound", text, true, "System.Boolean");
  for (const char* text : {"ball_1", "42", "\"unterminated"})
    ExpectFallbackWithWarning<std::string>("UsingBallId", text, "", "System.String");
  // One bad element rejects the whole list: [1,"a"] gives {7}, not {1}.
  for (const char* text : {"[1,\"a\"]", "{}", "[1.5]", "[1e400]"})
    ExpectFallbackWithWarning<std::vector<int>>("list", text, {7}, "System.Collections.Generic.List`1[System.Int32]");
  for (const char* text : {"\"2024-13-01T00:00:00\"", "\"yesterday\"", "0"})
    ExpectFallbackWithWarning<DateTime>("RateLastDay", text, DateTime::UnixEpoch(), "System.DateTime");
}

TEST_F(PrefsValueTest, ANullStringReadsAsEmpty) {
  // null is valid JSON, so this is a successful read and the fallback "x" stays unused.
  Settings::SetString("UsingLidId", "null");
  EXPECT_EQ(PrefsValue<std::string>("UsingLidId", "x").Value(), "");
}

TEST_F(PrefsValueTest, AKeyOfTheOtherKindAnswersTheDefaultWithAWarning) {
  Settings::SetInt("Coin", 7);  // a native integer where JSON text belongs
  eng::LogCapture log;
  EXPECT_EQ(PrefsValue<int>("Coin", 100).Value(), 100);
  EXPECT_TRUE(log.ContainsFragment("Key \"Coin\" holds a native integer where JSON text was expected"));

  // A kind the store never writes, as a hand-edited file may hold.
  sqlite3* db = nullptr;
  // A second connection edits the row while the store stays open. The next read must report kind
  // 7, so it may not answer from what it saw at the read before.
  ASSERT_EQ(sqlite3_open(Settings::File().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "UPDATE settings SET kind = 7 WHERE key = 'Coin'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  log.Clear();
  EXPECT_EQ(PrefsValue<int>("Coin", 100).Value(), 100);
  EXPECT_TRUE(log.ContainsFragment("Key \"Coin\" holds a value of unknown kind 7 where JSON text was expected"));
}

TEST_F(PrefsValueTest, EveryWriteNotifiesInSubscriptionOrderAfterTheStoreHoldsTheValue) {
  PrefsValue<int> coin("Coin", 100);
  std::vector<std::string> calls;
  // Reads the coin back from inside the notification: "counter sees 150" is possible only if the
  // store took the value before the subscribers were called.
  coin.onValueChange.Subscribe([&] { calls.push_back("counter sees " + std::to_string(coin.Value())); });
  const auto shop = coin.onValueChange.Subscribe([&] { calls.push_back("shop"); });
  coin.onValueChange.Subscribe([&] { calls.push_back("last"); });

  coin.Value(150);
  coin.Value(150);  // the same value notifies again
  // Two writes to three subscribers make six calls, in the order of subscription both times.
  EXPECT_EQ(calls, (std::vector<std::string>{"counter sees 150", "shop", "last", "counter sees 150", "shop", "last"}));

  calls.clear();
  coin.onValueChange.Unsubscribe(shop);
  coin.Delete();  // no notification
  EXPECT_FALSE(coin.HasKey());
  coin.Value(90);
  EXPECT_EQ(calls, (std::vector<std::string>{"counter sees 90", "last"}));
}

TEST_F(PrefsValueTest, SubscribersThatThrowOrUnsubscribeOthersDoNotBreakTheNotification) {
  PrefsValue<bool> sound("Sound", true);
  std::vector<int> calls;
  // Declared ahead of the subscribers because the second one captures it by reference. It gets its
  // real handle further down, before the first notification reads it.
  lib::tarn::PersistentDataObject::Notification::Handle third = 0;
  // Subscribed first, so the calls recorded after it show that a throw does not end the round.
  sound.onValueChange.Subscribe([&] { throw std::runtime_error("view gone"); });
  sound.onValueChange.Subscribe([&] {
    calls.push_back(2);
    sound.onValueChange.Unsubscribe(third);  // removed before its turn: not called
  });
  third = sound.onValueChange.Subscribe([&] { calls.push_back(3); });
  sound.onValueChange.Subscribe([&] { calls.push_back(4); });

  eng::LogCapture log;
  sound.Value(false);
  EXPECT_EQ(calls, (std::vector<int>{2, 4}));
  EXPECT_TRUE(log.Contains("A signal listener failed: view gone"));
  // The write stands although a subscriber threw during its notification.
  EXPECT_FALSE(sound.Value());
}

TEST_F(PrefsValueTest, SuffixedFamiliesUseKeyUnderscoreSuffixAndFallBackLikePlainHolders) {
  PrefsValueAdditionSuffixes<bool> unlocked("IsUnlockItem", false);
  EXPECT_EQ(unlocked.GetPrefKey("ball_3"), "IsUnlockItem_ball_3");
  EXPECT_FALSE(unlocked.GetValue("ball_3"));
  unlocked.SetValue("ball_3", true);
  EXPECT_EQ(Settings::GetString("IsUnlockItem_ball_3"), "true");
  EXPECT_TRUE(unlocked.GetValue("ball_3"));

  // JSON literals are lower case, so "TRUE" is bad text and the family's default, false, is the
  // answer.
  Settings::SetString("IsUnlockItem_tube_9", "TRUE");
  eng::LogCapture log;
  EXPECT_FALSE(unlocked.GetValue("tube_9"));
  EXPECT_TRUE(log.Contains(
      "Could not deserialize the stored text of key \"IsUnlockItem_tube_9\" to System.Boolean: using the default value"));
}

TEST_F(PrefsValueTest, NativeIntegerKeysAreStoredNatively) {
  PrefsNativeInt undo = nController::StoreLayout::kUndoLeft.Holder();
  EXPECT_EQ(undo.Value(), 5);
  undo.Value(3);
  // The kind is checked apart from the value, since a 3 read back does not tell how it was stored.
  EXPECT_EQ(Settings::KindOf("UndoLeft"), eng::SettingKind::Int);
  Restart();
  EXPECT_EQ(nController::StoreLayout::kUndoLeft.Holder().Value(), 3);

  Settings::SetString("AddTubeLeft", "4");  // JSON text where a native integer belongs
  eng::LogCapture log;
  // The text 4 would make a good number, but the kind of the entry is judged first, so the default
  // 2 is the answer.
  EXPECT_EQ(nController::StoreLayout::kAddTubeLeft.Holder().Value(), 2);
  EXPECT_TRUE(log.ContainsFragment("Key \"AddTubeLeft\" holds JSON text where a native integer was expected"));
}

}  // namespace
