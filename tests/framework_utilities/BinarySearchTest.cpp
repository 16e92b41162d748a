/*
 * Checks the bound searches and the closest-element search over a sorted table, where the answer
 * is an index or -1. Unlike the standard functions of the same names, both bounds answer an
 * element that has the key, so the upper bound is the last match and not one past it. Lower and
 * Upper fix the table and the id projection, which leaves a test to give the key and a range whose
 * end is not searched.
 */
#include "framework/utilities/BinarySearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Vantor;

struct Record {
  int id;
  std::string name;
};

// Must stay sorted by id. Indices 1 to 3 share id 3, so the first and last match differ.
const std::vector<Record> kRecords{{1, "a"}, {3, "b"}, {3, "c"}, {3, "d"}, {5, "e"}, {8, "f"}};

int Lower(int key, int lo = 0, int hi = 6) { return BinarySearch::LowerBound(kRecords, lo, hi, key, &Record::id); }
int Upper(int key, int lo = 0, int hi = 6) { return BinarySearch::UpperBound(kRecords, lo, hi, key, &Record::id); }

TEST(BinarySearch, FindsTheFirstAndLastElementWithExactlyTheKey) {
  EXPECT_EQ(Lower(3), 1);
  EXPECT_EQ(Upper(3), 3);
  EXPECT_EQ(Lower(1), 0);
  EXPECT_EQ(Upper(8), 5);
  EXPECT_EQ(Lower(5), Upper(5));
}

TEST(BinarySearch, AMissingKeyIsMinusOneWhereverItWouldFall) {
  // 0 falls before the table, 2, 4 and 7 into gaps, and 9 at index 6, where there is no element to
  // compare with.
  for (int key : {0, 2, 4, 7, 9}) {
    EXPECT_EQ(Lower(key), -1) << key;  // 9 would fall past the end
    EXPECT_EQ(Upper(key), -1) << key;
  }
  const std::vector<int> empty;
  EXPECT_EQ(BinarySearch::LowerBound(empty, 0, 0, 1), -1);
  EXPECT_EQ(BinarySearch::UpperBound(empty, 1), -1);
}

TEST(BinarySearch, SearchesOnlyTheGivenRange) {
  // The range starts inside the run of equal ids, so the first match within it is 2, not 1.
  EXPECT_EQ(Lower(3, 2, 6), 2);
  EXPECT_EQ(Upper(3, 0, 3), 2);
  EXPECT_EQ(Lower(3, 0, 1), -1);  // hi is not searched
  EXPECT_EQ(Lower(8, 0, 5), -1);
  EXPECT_EQ(Lower(3, 4, 2), -1);  // lo past hi: empty
  EXPECT_EQ(Lower(3, -10, 100), 1);  // cut to the array
  EXPECT_EQ(Upper(8, 3, 100), 5);
  EXPECT_EQ(Lower(1, 6, 6), -1);
}

TEST(BinarySearch, UsesTheComparerForOrderAndEquality) {
  const std::vector<int> descending{9, 7, 7, 4, 1};
  EXPECT_EQ(BinarySearch::LowerBound(descending, 7, std::identity{}, std::greater<>{}), 1);
  EXPECT_EQ(BinarySearch::UpperBound(descending, 7, std::identity{}, std::greater<>{}), 2);
  EXPECT_EQ(BinarySearch::LowerBound(descending, 5, std::identity{}, std::greater<>{}), -1);
  // Keys equal for the comparer count as the key: case-blind names.
  const std::vector<std::string> names{"apple", "Banana", "cherry"};
  const auto caseBlind = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return std::tolower(x) < std::tolower(y); });
  };
  // Two names are equal when the comparer puts neither before the other. A comparison with ==
  // would miss "Banana" here.
  EXPECT_EQ(BinarySearch::LowerBound(names, std::string("BANANA"), std::identity{}, caseBlind), 1);
}

TEST(BinarySearch, FindClosestFallsBackOnTheChosenNeighbour) {
  const auto closest = [](int key, bool selectLower, int lo = 0, int hi = 6) {
    return BinarySearch::FindClosest(kRecords, lo, hi, key, selectLower, &Record::id);
  };
  // An exact match answers the first of the equal ids, whichever neighbour is asked for.
  EXPECT_EQ(closest(3, true), 1);
  EXPECT_EQ(closest(3, false), 1);
  // 4 lies between id 3 at index 3 and id 5 at index 4, and the flag picks the side.
  EXPECT_EQ(closest(4, true), 3);
  EXPECT_EQ(closest(4, false), 4);
  EXPECT_EQ(closest(0, true), 0);   // nothing below: the one above
  EXPECT_EQ(closest(9, false), 5);  // nothing above: the one below
  // The range holds just ids 1 and 3, so the nearest below is index 1.
  EXPECT_EQ(closest(9, false, 0, 2), 1);
  EXPECT_EQ(closest(4, true, 0, 0), -1);
}

}  // namespace
