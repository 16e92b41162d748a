#pragma once
// Searches in an array sorted by a key. Each search takes the array, the index range [lo, hi)
// to search, the key, a selector that gives an element's key, and a less-than comparer of keys
// (std::less<> by default). Two keys are equal when neither is less than the other. A range
// that reaches outside the array is cut to the array; an empty range finds nothing (-1).
//
//   int at = BinarySearch::LowerBound(levels, 0, int(levels.size()), 42, &Level::id);
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>

namespace Vantor::BinarySearch {

namespace detail {

template <class Range>
void CutToArray(const Range& array, int& lo, int& hi) {
  const int size = int(std::ranges::size(array));
  lo = std::clamp(lo, 0, size);
  hi = std::clamp(hi, lo, size);
}

// The first index in [lo, hi) whose key is not less than `key` (hi when there is none).
template <class Range, class Key, class Selector, class Less>
int FirstNotLess(const Range& array, int lo, int hi, const Key& key, Selector& selector, Less& less) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (less(std::invoke(selector, array[size_t(mid)]), key)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The first index in [lo, hi) whose key is greater than `key` (hi when there is none).
template <class Range, class Key, class Selector, class Less>
int FirstGreater(const Range& array, int lo, int hi, const Key& key, Selector& selector, Less& less) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (less(key, std::invoke(selector, array[size_t(mid)]))) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

template <class Range, class Key, class Selector, class Less>
bool KeyAt(const Range& array, int index, int hi, const Key& key, Selector& selector, Less& less) {
  if (index >= hi) return false;
  const auto& found = std::invoke(selector, array[size_t(index)]);
  return !less(found, key) && !less(key, found);
}

}  // namespace detail

// The first index in [lo, hi) whose element has exactly `key`; -1 when none has.
template <std::ranges::random_access_range Range, class Key, class Selector = std::identity, class Less = std::less<>>
int LowerBound(const Range& array, int lo, int hi, const Key& key, Selector selector = {}, Less less = {}) {
  detail::CutToArray(array, lo, hi);
  const int index = detail::FirstNotLess(array, lo, hi, key, selector, less);
  return detail::KeyAt(array, index, hi, key, selector, less) ? index : -1;
}

// The last index in [lo, hi) whose element has exactly `key`; -1 when none has.
template <std::ranges::random_access_range Range, class Key, class Selector = std::identity, class Less = std::less<>>
int UpperBound(const Range& array, int lo, int hi, const Key& key, Selector selector = {}, Less less = {}) {
  detail::CutToArray(array, lo, hi);
  const int index = detail::FirstGreater(array, lo, hi, key, selector, less) - 1;
  return index >= lo && detail::KeyAt(array, index, hi, key, selector, less) ? index : -1;
}

// The index of an element with `key` (the first of them) or, when there is none, of a
// neighbour: the last element below the key when `selectLower`, else the first above it; the
// other neighbour when the chosen one does not exist. -1 only for an empty range.
template <std::ranges::random_access_range Range, class Key, class Selector = std::identity, class Less = std::less<>>
int FindClosest(const Range& array, int lo, int hi, const Key& key, bool selectLower, Selector selector = {},
                Less less = {}) {
  detail::CutToArray(array, lo, hi);
  if (lo == hi) return -1;
  const int above = detail::FirstNotLess(array, lo, hi, key, selector, less);
  if (detail::KeyAt(array, above, hi, key, selector, less)) return above;
  const int below = above - 1;
  if (below < lo) return above;
  if (above >= hi) return below;
  return selectLower ? below : above;
}

// The same over the whole array.
template <std::ranges::random_access_range Range, class Key, class Selector = std::identity, class Less = std::less<>>
  requires std::invocable<Selector&, const std::ranges::range_value_t<Range>&>
int LowerBound(const Range& array, const Key& key, Selector selector = {}, Less less = {}) {
  return LowerBound(array, 0, int(std::ranges::size(array)), key, selector, less);
}
template <std::ranges::random_access_range Range, class Key, class Selector = std::identity, class Less = std::less<>>
  requires std::invocable<Selector&, const std::ranges::range_value_t<Range>&>
int UpperBound(const Range& array, const Key& key, Selector selector = {}, Less less = {}) {
  return UpperBound(array, 0, int(std::ranges::size(array)), key, selector, less);
}

}  // namespace Vantor::BinarySearch
