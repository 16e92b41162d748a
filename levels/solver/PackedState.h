#pragma once
// The solver's compact form of a board. A state is the multiset of its tubes: tubes equal up
// to order are one state, so the key lists the tubes sorted (by capacity first), each tube as
// its ball count, its hidden balls, and its colour ids packed two per byte. Every state of one
// level has the same key length. The capacities are not in the key: sorting by capacity first
// puts the same capacity at every position of every state of a level.
//
// Hidden balls: when every tube's hidden balls lie below all its visible ones (the way levels
// are filled), a move keeps it so (it reveals the new top and pushes visible balls), and the
// key stores just the number of hidden balls per tube; otherwise it stores the whole mask.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gameplay/rules/Board.h"

namespace nLevelSolver {

constexpr int kMaxCapacity = 15;  // a capacity and a ball count fit a nibble
constexpr int kMaxColourId = 15;  // a colour id fits a nibble
constexpr int kMaxTubes = 32;

struct PackedTube {
  uint8_t capacity = 0;
  uint8_t size = 0;
  uint16_t hiddenMask = 0;  // bit i: ball i (from the bottom) is hidden
  std::array<uint8_t, kMaxCapacity + 1> balls{};  // bottom first; unused slots 0 (one spare for nibble pairs)

  uint8_t Top() const { return size == 0 ? 0 : balls[size - 1]; }
  bool Hidden(int i) const { return (hiddenMask >> i) & 1u; }
  friend bool operator==(const PackedTube&, const PackedTube&) = default;
};

// Fixed facts of a level that every state shares.
struct LevelShape {
  int tubeCount = 0;
  bool withHidden = false;     // keys carry the hidden balls
  bool hiddenAsCount = true;   // hidden balls of every tube form its bottom part (see above)
  size_t keyLength = 0;
  std::array<uint8_t, kMaxTubes> sortedCapacity{};  // capacity of each key position
  std::array<int, kMaxColourId + 1> census{};  // balls per colour id
  std::array<int, kMaxCapacity + 1> tubesOfCapacity{};
  int colourCount = 0;
  bool homesMayFallShort = false;  // the look at the homes in the lower bound can add a move
};

using Tubes = std::array<PackedTube, kMaxTubes>;

// Why a board cannot be packed, or empty when it can.
std::string CheckPackable(const nGameplay::rules::Board& board);

LevelShape MakeShape(const nGameplay::rules::Board& board);
// Tubes in the board's own order.
void PackBoard(const nGameplay::rules::Board& board, Tubes& tubes);
nGameplay::rules::Board UnpackBoard(const Tubes& tubes, int tubeCount);

// Writes the key of the tubes in canonical order (shape.keyLength bytes); the tubes keep
// their own order.
void EncodeCanonical(const LevelShape& shape, const Tubes& tubes, uint8_t* key);
// The key of a state that differs from a state in canonical order (`sorted`, with its key
// `sortedKey`) in the tubes at positions `a` and `b`, which now are `newA` and `newB`: the
// bytes EncodeCanonical writes, with the unchanged tubes copied from the old key.
void EncodeAfterMove(const LevelShape& shape, const Tubes& sorted, const uint8_t* sortedKey, int a,
                     const PackedTube& newA, int b, const PackedTube& newB, uint8_t* key);
void DecodeKey(const LevelShape& shape, const uint8_t* key, Tubes& tubes);

// The rule's view of one tube: fills `buffer` and returns the span over its used part.
nGameplay::rules::StackView ToBallStates(const PackedTube& tube, std::array<nGameplay::rules::BallState, kMaxCapacity>& buffer);

// Plays `count` balls from `from` onto `to`: pops top first, reveals the new source top after
// every pop, pushes visible. Legality and count come from the shared rule.
void PlayCount(PackedTube& from, PackedTube& to, int count);

bool IsCompleteTube(const LevelShape& shape, const PackedTube& tube);
bool IsWon(const LevelShape& shape, const Tubes& tubes);

// Admissible and consistent lower bound on the number of moves left (0 exactly when won):
// every group of equal colour that does not lie at the bottom of its tube must move at least
// once, and of the bottom groups of one colour at most one may stay, and only in a tube that
// can hold all balls of that colour. A move never takes balls of two untouched groups, so the
// counts add up; one move lowers the bound by at most one.
//
// Every colour ends alone in a tube that holds all its balls. When the colours without a
// bottom group that may stay are too many for the tubes of enough capacity that no staying
// group keeps, some staying group has to move as well: one more move. (Where a colour has
// several bottom groups that may stay, the one in the smallest tube is taken to stay, which
// leaves the most room to the others.) This is the count for the best choice of a home tube
// per colour; the count for one fixed choice falls by at most one per move, and so does the
// least of them.
//
// A hidden ball with only hidden balls below it splits its group: while a ball lies on it, it
// stays hidden and out of the run, so the part above leaves in a move of its own. A group that
// has to move therefore costs one move per part; the bottom group that stays costs nothing.
int LowerBound(const LevelShape& shape, const Tubes& tubes);

// One tube's share of the lower bound, so that a move recounts only the two tubes it changes.
struct TubeBound {
  uint8_t bottom = 0;       // colour of the bottom group (0: empty tube, which adds nothing)
  uint8_t bottomParts = 0;  // parts of the bottom group
  uint8_t partsAbove = 0;   // parts of the groups above it, each of which has to move
  bool mayStay = false;     // the tube can hold every ball of the bottom colour
  uint8_t capacity = 0;
};
TubeBound TubeBoundOf(const LevelShape& shape, const PackedTube& tube);
// The lower bound from every tube's share (shape.tubeCount of them): the groups that have to
// move, without the look at the homes. The first search is guided by this one, so that the
// first solutions, by which the level generator picks its boards, stay as they were.
int CombineBounds(const LevelShape& shape, const TubeBound* tubes);
// The same with the look at the homes: LowerBound from every tube's share.
int CombineBoundsWithHomes(const LevelShape& shape, const TubeBound* tubes);
// The bound after a move changed the shares of tubes `a` and `b`, from the shares before and
// the bound they gave (CombineBoundsWithHomes or, without `withHomes`, CombineBounds). When
// neither bottom group changed, only the groups above did, and so does the bound.
int BoundAfterMove(const LevelShape& shape, const TubeBound* shares, int bound, bool withHomes, int a,
                   const TubeBound& newA, int b, const TubeBound& newB);

uint64_t HashKey(const uint8_t* key, size_t length);

}  // namespace nLevelSolver
