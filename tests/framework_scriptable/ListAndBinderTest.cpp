/*
 * Checks the notifications and contents of ScriptableList, then the binders that show variables on
 * UI components. ListTest subscribes to all the list's events in SetUp and writes them into one
 * log, so a test changes the list and compares the log, including the order between different
 * events. BinderTest puts a binder beside a UI component on one object, changes the variable and
 * reads the component back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptableFixture.h"
#include "engine/core/Engine.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIText.h"
#include "framework/scriptable/Binders.h"
#include "framework/scriptable/ScriptableList.h"

namespace {

using namespace Vantor::Scriptable;

class ListTest : public ScriptableFixture {
 protected:
  void SetUp() override {
    ScriptableFixture::SetUp();
    // Reads the count at the moment of the notification, so the logged number also proves that the
    // list had already changed by then.
    subscriptions.push_back(list.OnItemCountChanged().Connect([this] { log.push_back("count " + std::to_string(list.Count())); }));
    subscriptions.push_back(list.OnItemAdded().Connect([this](const int& i) { log.push_back("added " + std::to_string(i)); }));
    subscriptions.push_back(list.OnItemRemoved().Connect([this](const int& i) { log.push_back("removed " + std::to_string(i)); }));
    subscriptions.push_back(list.OnItemsAdded().Connect([this](const std::vector<int>& v) { log.push_back("added " + Join(v)); }));
    subscriptions.push_back(list.OnItemsRemoved().Connect([this](const std::vector<int>& v) { log.push_back("removed " + Join(v)); }));
    subscriptions.push_back(list.OnCleared().Connect([this] { log.push_back("cleared"); }));
  }
  // Brackets mark a batch: {2, 3, 4} becomes "[2,3,4]", while a single item is logged as a bare
  // number.
  static std::string Join(const std::vector<int>& items) {
    std::string out;
    for (int i : items) out += (out.empty() ? "" : ",") + std::to_string(i);
    return "[" + out + "]";
  }
  ScriptableList<int> list{"Open"};
  // Declared after the list, so the subscriptions are destroyed before the list they belong to.
  std::vector<eng::Subscription> subscriptions;
  std::vector<std::string> log;
};

TEST_F(ListTest, EachChangeNotifiesInOrder) {
  list.Add(1);
  list.Insert(0, 0);
  list.AddRange({2, 3, 4});
  // An empty batch changes nothing and leaves no entry in the log.
  list.AddRange({});
  // Remove takes a value and RemoveAt an index. The list goes from 0,1,2,3,4 to 0,1,2,4 and then
  // to 1,2,4.
  list.Remove(3);
  list.RemoveAt(0);
  // Start and count: two items from index 1 of 1,2,4 are 2 and 4, which leaves 1.
  list.RemoveRange(1, 2);
  // Clearing reports "cleared" alone, with no count and no list of removed items.
  list.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"count 1", "added 1", "count 2", "added 0", "count 5", "added [2,3,4]",
                                           "count 4", "removed 3", "count 3", "removed 0", "count 1",
                                           "removed [2,4]", "cleared"}));
}

TEST_F(ListTest, TryAddsAndOutOfRangeChangesDoNothing) {
  list.AddRange({1, 2, 3, 4, 5, 6});
  log.clear();
  EXPECT_FALSE(list.TryAdd(2));
  // Both values are already there, so nothing is left to add and the result is false.
  EXPECT_FALSE(list.TryAddRange({1, 2}));
  EXPECT_FALSE(list.Remove(9));
  // Items 2 to 6 would be needed but the last index is 5; the range is refused as a whole, not cut
  // to fit.
  list.RemoveRange(2, 5);
  list.RemoveRange(-1, 1);
  list.RemoveAt(6);
  list.Insert(7, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list.Count(), 6u);

  // 6 is already in the list and the second 7 repeats one from the same batch, so just 7 and 8 go
  // in and the count rises from 6 to 8.
  EXPECT_TRUE(list.TryAddRange({6, 7, 7, 8}));
  EXPECT_EQ(log, (std::vector<std::string>{"count 8", "added [7,8]"}));
}

TEST_F(ListTest, MembershipFollowsDuplicatesAndEveryRemoval) {
  list.Add(5);
  list.Add(5);
  // One of the two fives goes, and Contains must stay true until the other has gone as well.
  list.RemoveAt(0);
  EXPECT_TRUE(list.Contains(5));
  list.Remove(5);
  EXPECT_FALSE(list.Contains(5));
  list.AddRange({1, 2, 3});
  list.RemoveRange(0, 2);
  EXPECT_FALSE(list.Contains(1));
  EXPECT_TRUE(list.Contains(3));
  EXPECT_EQ(list.IndexOf(3), 0);
  EXPECT_EQ(list.IndexOf(1), -1);
}

TEST_F(ListTest, ForEachRunsFromTheLastItemAndMayRemoveIt) {
  list.AddRange({1, 2, 3});
  std::vector<int> seen;
  // Going from the end, removing the item just visited does not shift those still to come.
  list.ForEach([&](const int& item) {
    seen.push_back(item);
    list.Remove(item);
  });
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ListTest, EnablingAndSceneChangesEmptyItUnlessItLivesForTheRun) {
  list.Add(1);
  // Init empties the list whatever its reset setting here; a scene change does so until resetOn
  // becomes ApplicationStarts.
  list.Init();
  EXPECT_TRUE(list.IsEmpty());
  list.Add(2);
  ScriptableAssets::NotifySceneLoaded();
  EXPECT_TRUE(list.IsEmpty());
  list.resetOn = ResetType::ApplicationStarts;
  list.Add(3);
  ScriptableAssets::NotifySceneLoaded();
  EXPECT_EQ(list.Count(), 1u);
}

class BinderTest : public ScriptableFixture {};

TEST_F(BinderTest, ATextFollowsItsVariableWhileActive) {
  IntVariable coins("Coins", 5);
  eng::Object& label = eng::GetWorld().CreateObject("label");
  auto& text = label.AddComponent<eng::UIText>();
  // "x" goes before the value and " coins" after it. The text is filled in as soon as the binder
  // is added, without waiting for a change.
  label.AddComponent<BindText<IntVariable>>(&coins, "x", " coins");
  EXPECT_EQ(text.Text(), "x5 coins");
  coins.SetValue(6);
  EXPECT_EQ(text.Text(), "x6 coins");
  label.SetActive(false);
  coins.SetValue(7);
  EXPECT_EQ(text.Text(), "x6 coins");
  // The change to 7 was missed while the label was inactive, so switching it on has to read the
  // variable afresh.
  label.SetActive(true);
  EXPECT_EQ(text.Text(), "x7 coins");
}

TEST_F(BinderTest, AFillFollowsTheRatioAndAComparisonFiresWhenItHolds) {
  FloatVariable progress("Progress", 1.0f);
  // Set before the binder is added, as the fill is worked out from this range: 1 in the range 0 to
  // 4 gives 0.25.
  progress.minMax = {0.0f, 4.0f};
  eng::Object& bar = eng::GetWorld().CreateObject("bar");
  auto& image = bar.AddComponent<eng::UIImage>();
  bar.AddComponent<BindFillingImage<FloatVariable>>(&progress);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
  // At 1 the comparison with 4 does not hold yet, so the counter starts from a state without a
  // match.
  auto& full = bar.AddComponent<BindComparison<FloatVariable>>(&progress, Comparison::GreaterOrEqual, 4.0f);
  int fired = 0;
  auto watch = full.OnMatched().Connect([&] { ++fired; });
  progress.SetValue(4.0f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
  EXPECT_EQ(fired, 1);
  // Falling back to 2 is a change too, but the comparison no longer holds, so nothing fires.
  progress.SetValue(2.0f);
  EXPECT_EQ(fired, 1);
}

}  // namespace
