/*
 * Checks a set of separate helpers: a callback slot that empties itself, a flag test, rich-text
 * tags, short forms of large numbers and a swap of two settings entries. The swap is the one that
 * works on shared state, the settings store, so its tests get a fixture that opens the store in a
 * temporary folder and closes it again. The others need no set-up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "tests/support/TempFolder.h"
#include "engine/core/Settings.h"
#include "framework/utilities/C.h"

namespace {

using namespace Vantor;

TEST(CallActionClean, RunsASetCallbackOnceAndLeavesTheSlotEmpty) {
  std::function<void()> empty;
  C::CallActionClean(empty);  // nothing set: nothing happens
  EXPECT_FALSE(empty);

  int calls = 0;
  std::function<void(int)> onClose = [&](int amount) { calls += amount; };
  // The first call adds 5 and empties the slot, so the second adds nothing and the total stays 5.
  C::CallActionClean(onClose, 5);
  C::CallActionClean(onClose, 5);
  EXPECT_EQ(calls, 5);
  EXPECT_FALSE(onClose);
}

TEST(CallActionClean, ACallbackCanSetTheNextOneAndACallBackHereDoesNotRunItTwice) {
  int first = 0, second = 0;
  std::function<void()> slot;
  // The lambda reaches the slot by reference and both calls and refills it while running. That
  // works only if the callback is moved out and the slot emptied before the call. Emptied
  // afterwards, the nested call would recurse without end and the newly set callback would be
  // wiped.
  slot = [&] {
    ++first;
    C::CallActionClean(slot);           // re-entered while running: the slot is empty already
    slot = [&] { ++second; };           // armed again for the next time
  };
  C::CallActionClean(slot);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  ASSERT_TRUE(slot);
  C::CallActionClean(slot);
  EXPECT_EQ(second, 1);
}

enum class Abilities : unsigned { None = 0, Move = 1, Jump = 2, Swim = 4 };

TEST(HasFlagUnsafe, NeedsEveryBitOfTheFlag) {
  const auto moveAndJump = Abilities(unsigned(Abilities::Move) | unsigned(Abilities::Jump));
  EXPECT_TRUE(C::HasFlagUnsafe(moveAndJump, Abilities::Jump));
  EXPECT_TRUE(C::HasFlagUnsafe(moveAndJump, moveAndJump));
  // Jump is set but Swim is not: 3 & 6 is 2, which is not the whole flag 6. A test for "not zero"
  // would wrongly say true.
  EXPECT_FALSE(C::HasFlagUnsafe(moveAndJump, Abilities(unsigned(Abilities::Jump) | unsigned(Abilities::Swim))));
  // None has no bits to miss, so it counts as present in every value.
  EXPECT_TRUE(C::HasFlagUnsafe(Abilities::Swim, Abilities::None));
  // Also holds the helper to being usable in constant expressions.
  static_assert(C::HasFlagUnsafe(Abilities::Move, Abilities::Move));
}

TEST(HtmlColour, ChannelsRoundHalfToEvenAndStayInRange) {
  EXPECT_EQ(C::ToHtmlStringRGB({1, 0.5f, 0}), "#FF8000");  // 127.5 -> 128
  // 2 and -1 are limited to the channel range, and 0.0039215687 is 1/255, the smallest step above
  // 0.
  EXPECT_EQ(C::ToHtmlStringRGB({2, -1, 0.0039215687f}), "#FF0001");
  EXPECT_EQ(C::ToHtmlStringRGBA({0, 0, 0, 0.5f}), "#00000080");
  EXPECT_EQ(C::ToHtmlStringRGBA({0.0980392173f, 0.1f, 1, 1}), "#191AFFFF");  // 25 stays, 25.5 -> 26
}

TEST(RichText, TagsAndTheColourHash) {
  EXPECT_EQ(C::TextBold("x"), "<b>x</b>");
  EXPECT_EQ(C::TextItalic("x"), "<i>x</i>");
  EXPECT_EQ(C::TextSize("x", 24), "<size=24>x</size>");
  EXPECT_EQ(C::TextColor("x", "FF0000"), "<color=#FF0000>x</color>");
  EXPECT_EQ(C::TextColor("x", "#FF0000"), "<color=#FF0000>x</color>");
  // The overload for a colour value writes the alpha as well, hence eight digits.
  EXPECT_EQ(C::TextColor("x", eng::Color{1, 0, 0, 1}), "<color=#FF0000FF>x</color>");
}

TEST(ToAlphabet, CompactFormsByDigitCount) {
  // Decimals are cut, not rounded: 12345 gives 12.34K, and 999999 stays at 999.99K instead of
  // turning into 1000K. Trailing zeros go, so 1500 is 1.5K. LLONG_MIN is here because its
  // magnitude doesn't fit in a long long, so simply negating it would overflow.
  const std::pair<long long, const char*> numbers[] = {
      {0, "0"},           {999, "999"},       {-999, "-999"},     {1000, "1K"},
      {-1000, "-1K"},     {1500, "1.5K"},     {-1500, "-1.5K"},   {12345, "12.34K"},
      {999999, "999.99K"}, {1234567, "1.23M"}, {1000000000, "1B"}, {1000000000000, "1T"},
      {999999999999999, "999.99T"},           {1000000000000000, "1AA"},
      {1000000000000000000, "1AB"},           {LLONG_MIN, "-9.22AB"},
  };
  for (const auto& [number, text] : numbers) EXPECT_EQ(C::ToAlphabet(number), text) << number;
}

TEST(ToAlphabet, TextFormCutsAtThePointAndReachesFurtherSuffixes) {
  EXPECT_EQ(C::ToAlphabet("12345.678"), "12.34K");
  EXPECT_EQ(C::ToAlphabet("999.9"), "999");
  // 93 zeros are 31 groups of three. K, M, B and T take the first four, AA to AZ the next 26, and
  // the 31st is BA.
  EXPECT_EQ(C::ToAlphabet("1" + std::string(93, '0')), "1BA");    // 94 digits
  // 2042 zeros are 680 groups and two left over, which gives 100 and the last suffix. One more
  // zero needs a 681st suffix, so that text comes back unchanged.
  EXPECT_EQ(C::ToAlphabet("1" + std::string(2042, '0')), "100ZZ");  // 2043 digits: the last pair
  const std::string tooLong = "1" + std::string(2043, '0');
  EXPECT_EQ(C::ToAlphabet(tooLong), tooLong);
  // Text that is not a plain number, with at most one leading minus, comes back as it is.
  for (const char* text : {"", "-", "abc", "12a45", "--1000", "+1000"}) EXPECT_EQ(C::ToAlphabet(text), text);
}

class SwapPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Settings::Open(folder_.Path()); }
  void TearDown() override { eng::Settings::Close(); }
  test::TempFolder folder_{"swap-prefs"};
};

TEST_F(SwapPrefsTest, ExchangesTwoEntriesOfOneKind) {
  eng::Settings::SetInt("a", 1);
  eng::Settings::SetInt("b", 2);
  C::SwapPrefs<int>("a", "b");
  EXPECT_EQ(eng::Settings::GetInt("a"), 2);
  EXPECT_EQ(eng::Settings::GetInt("b"), 1);

  eng::Settings::SetString("name", "left");
  // Just one of the two keys exists, and its value still moves to the other.
  C::SwapPrefs<std::string>("name", "missing");
  EXPECT_EQ(eng::Settings::GetString("name"), "");
  EXPECT_EQ(eng::Settings::GetString("missing"), "left");

  eng::Settings::SetFloat("x", 0.25f);
  eng::Settings::SetFloat("y", 4.0f);
  C::SwapPrefs<float>("x", "y");
  EXPECT_EQ(eng::Settings::GetFloat("x"), 4.0f);
  EXPECT_EQ(eng::Settings::GetFloat("y"), 0.25f);
}

}  // namespace
