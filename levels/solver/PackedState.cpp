/*
 * Packs boards into small fixed-size tubes, turns those into sorted byte keys and back, plays
 * moves on them and bounds the moves still needed. A board goes through CheckPackable first, then
 * MakeShape derives the facts that fix the key layout, and nearly everything after that reads this
 * shape. A search decodes a key, plays a move on copies of two tubes, then updates the key and the
 * bound from those two tubes alone. This rests on free ball slots being 0 and on one strict order
 * of tubes.
 */
#include "levels/solver/PackedState.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <cstring>

namespace nLevelSolver {

using nGameplay::rules::BallState;
using nGameplay::rules::Board;
using nGameplay::rules::BoardTube;

// Must pass before MakeShape or PackBoard, which narrow capacities, sizes and ids without looking.
// Only the first broken limit is reported.
std::string CheckPackable(const Board& board) {
  if (board.TubeCount() > kMaxTubes) return "more than " + std::to_string(kMaxTubes) + " tubes";
  for (const BoardTube& tube : board.tubes) {
    if (tube.capacity < 0 || tube.capacity > kMaxCapacity)
      return "tube capacity " + std::to_string(tube.capacity) + " outside 0.." + std::to_string(kMaxCapacity);
    if (static_cast<int>(tube.balls.size()) > tube.capacity) return "a tube holds more balls than its capacity";
    for (const BallState& ball : tube.balls)
      if (ball.id < 1 || ball.id > kMaxColourId)
        return "colour id " + std::to_string(ball.id) + " outside 1.." + std::to_string(kMaxColourId);
  }
  return {};
}

namespace {

// Hidden balls below every visible ball of the tube: the bottom run of set bits of the mask.
int HiddenPrefix(const PackedTube& tube) { return std::countr_one(static_cast<unsigned>(tube.hiddenMask)); }

// Shifts the bottom run of hidden bits out; a bit that is left belongs to a hidden ball above a
// visible one. Mask 0011 leaves 0 and passes, 0101 leaves 10 and fails.
bool HiddenFormPrefix(const PackedTube& tube) {
  return (tube.hiddenMask >> HiddenPrefix(tube)) == 0;
}

// Depends on the capacity and the shape alone, so a key position starts at the same offset in
// every state of a level. Capacity 5 takes 1 + 3 = 4 bytes, or 6 with the whole mask.
size_t TubeKeyLength(int capacity, const LevelShape& shape) {
  const size_t maskBytes = shape.withHidden && !shape.hiddenAsCount ? 2 : 0;
  return 1 + maskBytes + static_cast<size_t>((capacity + 1) / 2);
}

// The colour ids as two words: comparing them orders tubes of equal capacity and size totally
// (the free slots are 0 in both), without a byte-wise loop.
std::pair<uint64_t, uint64_t> BallWords(const PackedTube& tube) {
  uint64_t low, high;
  // The words follow the machine's byte order, so this is not the order of the balls from the
  // bottom up. The sort only needs it to be consistent.
  std::memcpy(&low, tube.balls.data(), 8);
  std::memcpy(&high, tube.balls.data() + 8, 8);
  return {low, high};
}

// Capacity has to come first, because DecodeKey takes it from the position. Since every field
// takes part, two tubes tie only when they are identical, and ties cannot change the key.
bool TubeLess(const PackedTube& a, const PackedTube& b) {
  if (a.capacity != b.capacity) return a.capacity < b.capacity;
  if (a.size != b.size) return a.size < b.size;
  if (const auto wa = BallWords(a), wb = BallWords(b); wa != wb) return wa < wb;
  return a.hiddenMask < b.hiddenMask;
}

}  // namespace

LevelShape MakeShape(const Board& board) {
  LevelShape shape;
  shape.tubeCount = board.TubeCount();
  Tubes tubes;
  PackBoard(board, tubes);
  for (int t = 0; t < shape.tubeCount; ++t) {
    const PackedTube& tube = tubes[static_cast<size_t>(t)];
    shape.withHidden = shape.withHidden || tube.hiddenMask != 0;
    shape.hiddenAsCount = shape.hiddenAsCount && HiddenFormPrefix(tube);
    for (int i = 0; i < tube.size; ++i) shape.census[tube.balls[static_cast<size_t>(i)]] += 1;
    shape.sortedCapacity[static_cast<size_t>(t)] = tube.capacity;
    shape.tubesOfCapacity[tube.capacity] += 1;
  }
  std::sort(shape.sortedCapacity.begin(), shape.sortedCapacity.begin() + shape.tubeCount);
  // Needs a second loop: both hidden flags decide a tube's length, and they are settled only once
  // every tube has been seen.
  for (int t = 0; t < shape.tubeCount; ++t)
    shape.keyLength += TubeKeyLength(shape.sortedCapacity[static_cast<size_t>(t)], shape);
  shape.colourCount = static_cast<int>(std::count_if(shape.census.begin(), shape.census.end(), [](int n) { return n > 0; }));
  // Colours that need a tube of at least some capacity can be short of one only where fewer
  // tubes than colours have that capacity (a staying group keeps at most one tube per colour).
  int tubesAtLeast = 0;
  for (int capacity = kMaxCapacity; capacity >= 1; --capacity) {
    tubesAtLeast += shape.tubesOfCapacity[static_cast<size_t>(capacity)];
    const bool needed = std::any_of(shape.census.begin() + 1, shape.census.end(), [&](int n) { return n >= capacity; });
    // With three colours, the largest of 5 balls, and only two tubes that hold 5, the step at
    // capacity 5 finds 2 < 3 and sets the flag.
    if (needed && tubesAtLeast < shape.colourCount) shape.homesMayFallShort = true;
  }
  return shape;
}

void PackBoard(const Board& board, Tubes& tubes) {
  for (int t = 0; t < board.TubeCount(); ++t) {
    const BoardTube& source = board.tubes[static_cast<size_t>(t)];
    // Starting from a fresh tube leaves the free slots 0, which equality, TubeLess and the keys
    // all count on.
    PackedTube packed;
    packed.capacity = static_cast<uint8_t>(source.capacity);
    packed.size = static_cast<uint8_t>(source.balls.size());
    for (size_t i = 0; i < source.balls.size(); ++i) {
      packed.balls[i] = static_cast<uint8_t>(source.balls[i].id);
      if (source.balls[i].hidden) packed.hiddenMask |= static_cast<uint16_t>(1u << i);
    }
    tubes[static_cast<size_t>(t)] = packed;
  }
}

Board UnpackBoard(const Tubes& tubes, int tubeCount) {
  Board board;
  for (int t = 0; t < tubeCount; ++t) {
    const PackedTube& packed = tubes[static_cast<size_t>(t)];
    BoardTube tube;
    tube.capacity = packed.capacity;
    for (int i = 0; i < packed.size; ++i) tube.balls.push_back({packed.balls[static_cast<size_t>(i)], packed.Hidden(i)});
    board.tubes.push_back(std::move(tube));
  }
  return board;
}

namespace {

uint8_t* WriteTubeKey(const LevelShape& shape, const PackedTube& tube, uint8_t* key) {
  // In the mask form, or without hidden balls, the upper half of the first byte stays 0. Otherwise
  // 3 balls with 2 hidden give 3 | (2 << 4) = 0x23.
  const int hiddenCount = shape.withHidden && shape.hiddenAsCount ? HiddenPrefix(tube) : 0;
  *key++ = static_cast<uint8_t>(tube.size | (hiddenCount << 4));
  if (shape.withHidden && !shape.hiddenAsCount) {
    *key++ = static_cast<uint8_t>(tube.hiddenMask & 0xFF);
    *key++ = static_cast<uint8_t>(tube.hiddenMask >> 8);
  }
  // Runs over the capacity, not the size, so the length stays fixed. An odd capacity also reads
  // the slot just past its last ball, which is 0; capacity 15 is why the array has 16 slots.
  for (int i = 0; i < tube.capacity; i += 2)
    *key++ = static_cast<uint8_t>(tube.balls[static_cast<size_t>(i)] | (tube.balls[static_cast<size_t>(i + 1)] << 4));
  return key;
}

}  // namespace

void EncodeCanonical(const LevelShape& shape, const Tubes& tubes, uint8_t* key) {
  // Insertion sort of tube indexes: boards are small and states arrive nearly sorted (one move
  // changes two tubes), and an index moves cheaper than a tube.
  std::array<uint8_t, kMaxTubes> order;
  for (int i = 0; i < shape.tubeCount; ++i) {
    const PackedTube& moving = tubes[static_cast<size_t>(i)];
    int j = i;
    // The indexes before position i are already sorted; larger ones move up by one until the new
    // index fits.
    while (j > 0 && TubeLess(moving, tubes[order[static_cast<size_t>(j - 1)]])) {
      order[static_cast<size_t>(j)] = order[static_cast<size_t>(j - 1)];
      --j;
    }
    order[static_cast<size_t>(j)] = static_cast<uint8_t>(i);
  }
  for (int t = 0; t < shape.tubeCount; ++t) key = WriteTubeKey(shape, tubes[order[static_cast<size_t>(t)]], key);
}

// The positions `a` and `b` count in `sorted`, not in the board's own order, and `key` must not
// overlap `sortedKey`. A move keeps capacities, so the new tubes take as many bytes as the old
// ones. If tubes 1 and 3 of five change and both now belong between 2 and 4, the output is old 0,
// old 2, the two new ones, old 4.
void EncodeAfterMove(const LevelShape& shape, const Tubes& sorted, const uint8_t* sortedKey, int a,
                     const PackedTube& newA, int b, const PackedTube& newB, uint8_t* key) {
  // A merge of the unchanged tubes, still in order, with the two new ones; the unchanged tubes
  // between two changes are one run of the old key.
  std::array<const PackedTube*, 2> changed{&newA, &newB};
  // With the smaller one first, a single index is enough to merge both.
  if (TubeLess(newB, newA)) std::swap(changed[0], changed[1]);
  size_t next = 0;
  size_t runStart = 0, offset = 0;  // in the old key
  const auto copyRun = [&] {
    std::memcpy(key, sortedKey + runStart, offset - runStart);
    key += offset - runStart;
  };
  for (int p = 0; p < shape.tubeCount; ++p) {
    const PackedTube& kept = sorted[static_cast<size_t>(p)];
    const size_t length = TubeKeyLength(kept.capacity, shape);
    if (p == a || p == b) {
      // Ends the run before the old version of a changed tube and starts the next one behind it,
      // which drops its bytes.
      copyRun();
      runStart = offset + length;
    } else if (next < changed.size() && TubeLess(*changed[next], kept)) {
      // New tubes that sort before this one go in here, so the pending run must be written first;
      // the kept tube then opens the next run.
      copyRun();
      runStart = offset;
      while (next < changed.size() && TubeLess(*changed[next], kept)) key = WriteTubeKey(shape, *changed[next++], key);
    }
    offset += length;
  }
  // Writes the last unchanged tubes before any new tube that is larger than all of them.
  copyRun();
  while (next < changed.size()) key = WriteTubeKey(shape, *changed[next++], key);
}

// The tubes come out in canonical order, which is what EncodeAfterMove expects as `sorted`; the
// board's own order is not in the key.
void DecodeKey(const LevelShape& shape, const uint8_t* key, Tubes& tubes) {
  for (int t = 0; t < shape.tubeCount; ++t) {
    PackedTube& tube = tubes[static_cast<size_t>(t)];
    tube = PackedTube{};
    tube.capacity = shape.sortedCapacity[static_cast<size_t>(t)];
    tube.size = *key & 0x0F;
    // Turns the count in the upper half into that many low bits: 0x23 gives size 3 and mask (1 <<
    // 2) - 1 = 3. In the mask form the two bytes that follow replace it.
    tube.hiddenMask = static_cast<uint16_t>((1u << (*key++ >> 4)) - 1u);
    if (shape.withHidden && !shape.hiddenAsCount) {
      tube.hiddenMask = static_cast<uint16_t>(key[0] | (key[1] << 8));
      key += 2;
    }
    for (int i = 0; i < tube.capacity; i += 2) {
      tube.balls[static_cast<size_t>(i)] = *key & 0x0F;
      tube.balls[static_cast<size_t>(i + 1)] = static_cast<uint8_t>(*key >> 4);
      ++key;
    }
  }
}

// The result points into `buffer`, so it is good only while the buffer lives and is not filled
// again.
nGameplay::rules::StackView ToBallStates(const PackedTube& tube, std::array<BallState, kMaxCapacity>& buffer) {
  for (int i = 0; i < tube.size; ++i) buffer[static_cast<size_t>(i)] = {tube.balls[static_cast<size_t>(i)], tube.Hidden(i)};
  return {buffer.data(), tube.size};
}

void PlayCount(PackedTube& from, PackedTube& to, int count) {
  for (int n = 0; n < count && from.size > 0; ++n) {
    const uint8_t id = from.balls[from.size - 1u];
    // The freed slot and its hidden bit must go back to 0, or two equal tubes would compare and
    // encode differently.
    from.balls[from.size - 1u] = 0;
    from.hiddenMask &= static_cast<uint16_t>(~(1u << (from.size - 1u)));
    --from.size;
    // Happens after each pop, so a hidden ball of the same colour is visible by the time it moves
    // itself.
    if (from.size > 0) from.hiddenMask &= static_cast<uint16_t>(~(1u << (from.size - 1u)));  // new top revealed
    to.balls[to.size] = id;
    to.hiddenMask &= static_cast<uint16_t>(~(1u << to.size));
    ++to.size;
  }
}

// Capacity plays no part: 4 balls of a colour in a tube of 5 are complete if the level has 4 of
// it, while two tubes with 2 each are not. An empty tube counts as complete.
bool IsCompleteTube(const LevelShape& shape, const PackedTube& tube) {
  if (tube.size == 0) return true;
  const uint8_t id = tube.balls[0];
  for (int i = 1; i < tube.size; ++i)
    if (tube.balls[static_cast<size_t>(i)] != id) return false;
  return tube.size == shape.census[id];
}

bool IsWon(const LevelShape& shape, const Tubes& tubes) {
  for (int t = 0; t < shape.tubeCount; ++t)
    if (!IsCompleteTube(shape, tubes[static_cast<size_t>(t)])) return false;
  return true;
}

TubeBound TubeBoundOf(const LevelShape& shape, const PackedTube& tube) {
  TubeBound result;
  if (tube.size == 0) return result;
  const int hiddenBelow = HiddenPrefix(tube);
  int parts = 1;  // of the bottom group
  int above = 0;
  bool inBottomGroup = true;
  for (int i = 1; i < tube.size; ++i) {
    const bool newGroup = tube.balls[static_cast<size_t>(i)] != tube.balls[static_cast<size_t>(i - 1)];
    if (newGroup) inBottomGroup = false;
    // A split comes at a colour change or directly above a ball of the hidden bottom run. For
    // colours 1 1 1 2 2 from the bottom with the lowest two hidden, the bottom group has 3 parts
    // and 1 part lies above.
    if (!newGroup && i - 1 >= hiddenBelow) continue;  // same group, same part
    if (inBottomGroup)
      ++parts;
    else
      ++above;
  }
  result.bottom = tube.balls[0];
  result.bottomParts = static_cast<uint8_t>(parts);
  result.partsAbove = static_cast<uint8_t>(above);
  result.mayStay = tube.capacity >= shape.census[result.bottom];
  result.capacity = tube.capacity;
  return result;
}

namespace {

// Whether the colours without a staying bottom group fit, one per tube, in tubes of enough
// capacity that no staying group keeps.
bool HomelessColoursFit(const LevelShape& shape, const std::array<int, kMaxColourId + 1>& mostThatStay,
                        const std::array<int, kMaxColourId + 1>& stayCapacity) {
  // Works on a copy: each colour with a staying group takes its tube out of the free ones, and the
  // other colours are counted by the capacity they need.
  std::array<int, kMaxCapacity + 1> freeTubes = shape.tubesOfCapacity;
  std::array<int, kMaxCapacity + 1> homeless{};  // by ball count
  for (int c = 1; c <= kMaxColourId; ++c) {
    const size_t i = static_cast<size_t>(c);
    if (shape.census[i] == 0) continue;
    if (mostThatStay[i] > 0)
      --freeTubes[static_cast<size_t>(stayCapacity[i])];
    else
      ++homeless[static_cast<size_t>(std::min(shape.census[i], kMaxCapacity))];
  }
  int spare = 0;  // tubes of at least this capacity left over by the colours that need one
  // Going down from the largest capacity lets spare big tubes serve smaller colours. Free tubes of
  // 5 and 4 suit colours of 5 and 4 balls, but two colours of 5 give 1 - 2 = -1 and fail.
  for (int capacity = kMaxCapacity; capacity >= 1; --capacity) {
    spare += freeTubes[static_cast<size_t>(capacity)] - homeless[static_cast<size_t>(capacity)];
    if (spare < 0) return false;
  }
  return true;
}

}  // namespace

namespace {

// The arrays are indexed by colour id. Index 0 stands for empty tubes and adds nothing to the
// bound.
struct GroupCount {
  int bound = 0;                                     // groups that have to move
  std::array<int, kMaxColourId + 1> mostThatStay{};  // most parts of one bottom group that may stay
  std::array<int, kMaxColourId + 1> stayCapacity{};  // the smallest tube such a group lies in
};

GroupCount CountGroups(const LevelShape& shape, const TubeBound* tubes) {
  GroupCount count;
  std::array<int, kMaxColourId + 1> bottomParts{};  // parts of the bottom groups, per colour
  for (int t = 0; t < shape.tubeCount; ++t) {
    const TubeBound& tube = tubes[t];
    count.bound += tube.partsAbove;
    bottomParts[tube.bottom] += tube.bottomParts;
    int& most = count.mostThatStay[tube.bottom];
    if (!tube.mayStay || tube.bottomParts < most) continue;
    int& capacity = count.stayCapacity[tube.bottom];
    // Compares with the old `most`, so it has to run before the update below. More parts win
    // whatever the capacity; on equal parts the smaller tube wins.
    if (tube.bottomParts > most || tube.capacity < capacity) capacity = tube.capacity;
    most = tube.bottomParts;
  }
  // Bottom groups of one colour with 1 and 3 parts that may both stay add 4 - 3 = 1 move.
  for (int c = 1; c <= kMaxColourId; ++c)
    count.bound += bottomParts[static_cast<size_t>(c)] - count.mostThatStay[static_cast<size_t>(c)];
  return count;
}

}  // namespace

int CombineBounds(const LevelShape& shape, const TubeBound* tubes) { return CountGroups(shape, tubes).bound; }

int CombineBoundsWithHomes(const LevelShape& shape, const TubeBound* tubes) {
  const GroupCount count = CountGroups(shape, tubes);
  // The flag is fixed for the level, so where homes cannot run short the fit is not worked out for
  // each state.
  if (!shape.homesMayFallShort) return count.bound;
  return count.bound + (HomelessColoursFit(shape, count.mostThatStay, count.stayCapacity) ? 0 : 1);
}

// `shares` must still describe the tubes before the move, and `bound` must come from the same
// variant that `withHomes` selects, since the short way only adds differences to it.
int BoundAfterMove(const LevelShape& shape, const TubeBound* shares, int bound, bool withHomes, int a,
                   const TubeBound& newA, int b, const TubeBound& newB) {
  const auto sameBottom = [](const TubeBound& x, const TubeBound& y) {
    return x.bottom == y.bottom && x.bottomParts == y.bottomParts && x.mayStay == y.mayStay;
  };
  // The homes depend on bottom groups alone, so their verdict stands too. If the source goes from
  // 2 parts above to 1 and the target stays the same, a bound of 7 becomes 6.
  if (sameBottom(shares[a], newA) && sameBottom(shares[b], newB))
    return bound + newA.partsAbove - shares[a].partsAbove + newB.partsAbove - shares[b].partsAbove;
  // Emptying a tube or filling an empty one ends up here. The recount uses a copy because the
  // caller tries further moves against the same shares.
  std::array<TubeBound, kMaxTubes> changed;
  std::copy(shares, shares + shape.tubeCount, changed.begin());
  changed[static_cast<size_t>(a)] = newA;
  changed[static_cast<size_t>(b)] = newB;
  return withHomes ? CombineBoundsWithHomes(shape, changed.data()) : CombineBounds(shape, changed.data());
}

// Counts from scratch, as a search needs for its root; later states can go through BoundAfterMove.
int LowerBound(const LevelShape& shape, const Tubes& tubes) {
  std::array<TubeBound, kMaxTubes> bounds;
  for (int t = 0; t < shape.tubeCount; ++t) bounds[static_cast<size_t>(t)] = TubeBoundOf(shape, tubes[static_cast<size_t>(t)]);
  return CombineBoundsWithHomes(shape, bounds.data());
}

uint64_t HashKey(const uint8_t* key, size_t length) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ length;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, key + i, 8);
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    // Multiplying carries changes only towards the high bits, so the shift brings them back down.
    // StateStore takes its slot from the low bits and its tag from the high 32.
    hash ^= hash >> 31;
  }
  uint64_t tail = 0;
  // The 0 to 7 bytes left over are padded with zeros.
  std::memcpy(&tail, key + i, length - i);
  hash = (hash ^ tail) * 0x94D049BB133111EBull;
  return hash ^ (hash >> 29);
}

}  // namespace nLevelSolver
