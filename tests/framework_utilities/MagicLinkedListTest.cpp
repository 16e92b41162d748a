/*
 * Exercises a doubly linked list that keeps its removed nodes as spares and hands them out again
 * for later values. Callers hold node pointers as handles; a node tells its owner through List(),
 * and the calls that take a node refuse one that is not in the list. So the tests follow single
 * nodes by address through removal, reuse and a move of the whole list, besides comparing the
 * values in order.
 */
#include "framework/utilities/MagicLinkedList.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Vantor::MagicLinkedList;
using List = MagicLinkedList<std::string>;

std::vector<std::string> Values(const List& list) { return {list.begin(), list.end()}; }

// Follows the Previous links from the end, so a wrong back link shows even when the forward walk
// is right.
std::vector<std::string> ValuesBackwards(const List& list) {
  std::vector<std::string> values;
  for (auto* node = list.Last(); node; node = node->Previous()) values.push_back(node->Value);
  return values;
}

TEST(MagicLinkedList, AddsAtBothEndsAndAroundANode) {
  List list;
  EXPECT_EQ(list.First(), nullptr);
  auto* b = list.AddLast("b");
  list.AddFirst("a");
  list.AddLast("d");
  list.AddAfter(b, "c");
  // Adding before the first or after the last node has to move the list's own ends as well as the
  // links.
  list.AddBefore(list.First(), "start");
  list.AddAfter(list.Last(), "end");
  EXPECT_EQ(Values(list), (std::vector<std::string>{"start", "a", "b", "c", "d", "end"}));
  EXPECT_EQ(ValuesBackwards(list), (std::vector<std::string>{"end", "d", "c", "b", "a", "start"}));
  EXPECT_EQ(list.Count(), 6u);
  EXPECT_EQ(b->List(), &list);
}

TEST(MagicLinkedList, FindsAndRemovesByValueAndByNode) {
  List list;
  for (const char* value : {"x", "y", "x", "z"}) list.AddLast(value);
  EXPECT_EQ(list.Find("x"), list.First());
  // In x, y, x, z the last x is the third node, so the one after it must be the end of the list.
  EXPECT_EQ(list.FindLast("x")->Next(), list.Last());
  EXPECT_EQ(list.Find("w"), nullptr);
  EXPECT_TRUE(list.Contains("z"));

  EXPECT_TRUE(list.Remove("x"));  // the first one
  EXPECT_EQ(Values(list), (std::vector<std::string>{"y", "x", "z"}));
  EXPECT_FALSE(list.Remove("w"));
  EXPECT_TRUE(list.Remove(list.Find("x")));
  EXPECT_TRUE(list.RemoveLast());
  EXPECT_EQ(Values(list), std::vector<std::string>{"y"});
  // With one node left, both ends must point to it.
  EXPECT_EQ(list.First(), list.Last());
  EXPECT_TRUE(list.RemoveFirst());
  // Removing from an empty list answers false.
  EXPECT_FALSE(list.RemoveFirst());
  EXPECT_FALSE(list.RemoveLast());
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
}

// A removed node is reset and kept; the next value added takes it instead of a new one.
TEST(MagicLinkedList, ReusesRemovedNodesBeforeAllocating) {
  List list;
  auto* first = list.AddLast("first");
  auto* second = list.AddLast("second");
  list.Remove(first);
  EXPECT_EQ(list.CacheNodeCount(), 1u);
  // The node can still be read after its removal because the list keeps it as a spare and doesn't
  // free it.
  EXPECT_EQ(first->Value, "");  // reset to the default, not holding on to the old value
  EXPECT_EQ(first->List(), nullptr);

  EXPECT_EQ(list.AddFirst("again"), first);
  EXPECT_EQ(list.CacheNodeCount(), 0u);
  EXPECT_EQ(Values(list), (std::vector<std::string>{"again", "second"}));

  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.CacheNodeCount(), 2u);
  auto* reused = list.AddLast("one");
  // Both old nodes are spare at this point, and the test leaves open which of them comes back
  // first.
  EXPECT_TRUE(reused == first || reused == second);
  // Frees the spares and leaves linked nodes alone. One of first and second is gone after this, so
  // neither may be followed any more.
  list.ClearCacheNodes();
  EXPECT_EQ(list.CacheNodeCount(), 0u);
  EXPECT_EQ(Values(list), std::vector<std::string>{"one"});
}

TEST(MagicLinkedList, RefusesNodesOfAnotherListAndSpareNodes) {
  List list, other;
  auto* foreign = other.AddLast("theirs");
  auto* mine = list.AddLast("mine");
  list.Remove(mine);  // now spare
  eng::LogCapture log;
  EXPECT_EQ(list.AddAfter(foreign, "x"), nullptr);
  EXPECT_EQ(list.AddBefore(mine, "x"), nullptr);
  EXPECT_FALSE(list.Remove(foreign));
  // The cast picks the overload that takes a node; null is refused in the same way as a foreign
  // node.
  EXPECT_FALSE(list.Remove(static_cast<List::Node*>(nullptr)));
  // Each of the four refused calls logs one error.
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 4u);
  EXPECT_TRUE(log.Contains("MagicLinkedList.Remove: the node is not in this list"));
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(Values(other), std::vector<std::string>{"theirs"});
}

TEST(MagicLinkedList, CopiesIntoARoomyEnoughArray) {
  List list;
  for (const char* value : {"a", "b", "c"}) list.AddLast(value);
  std::array<std::string, 4> target{"-", "-", "-", "-"};
  // Three values from index 1 fill the four places exactly.
  EXPECT_TRUE(list.CopyTo(target, 1));
  EXPECT_EQ(target, (std::array<std::string, 4>{"-", "a", "b", "c"}));
  // From index 2 there is room for two of the three values. The copy is refused before the first
  // write, as the unchanged target below shows.
  EXPECT_FALSE(list.CopyTo(target, 2));
  EXPECT_FALSE(list.CopyTo(target, 9));
  EXPECT_EQ(target, (std::array<std::string, 4>{"-", "a", "b", "c"}));
}

TEST(MagicLinkedList, AMovedListKeepsItsNodes) {
  List list;
  auto* node = list.AddLast("kept");
  list.AddLast("spare");
  list.RemoveLast();
  List moved = std::move(list);
  EXPECT_EQ(list.Count(), 0u);  // NOLINT: the moved-from list is empty, by design
  EXPECT_EQ(moved.CacheNodeCount(), 1u);
  // The node keeps its address but must name the new list as its owner, or the Remove that follows
  // would refuse it.
  EXPECT_EQ(node->List(), &moved);
  EXPECT_TRUE(moved.Remove(node));
  // Two spares are held by now, the one moved over and the node just removed; assigning an empty
  // list drops both.
  moved = List();
  EXPECT_EQ(moved.CacheNodeCount(), 0u);
}

TEST(MagicLinkedList, ValuesCanBeChangedThroughTheIterators) {
  MagicLinkedList<int> numbers;
  for (int i = 1; i <= 3; ++i) numbers.AddLast(i);
  for (int& value : numbers) value *= 10;
  std::vector<int> seen;
  // Reading goes through a const reference, so the list has to offer const iterators next to the
  // ones that can write.
  const auto& view = numbers;
  for (int value : view) seen.push_back(value);
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
}

}  // namespace
