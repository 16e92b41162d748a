#include "levels/solver/Solver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_map>

#include "levels/solver/PackedState.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace nLevelSolver {

using nGameplay::rules::BallState;
using nGameplay::rules::Board;
using nGameplay::rules::Move;
using nGameplay::rules::StackView;
using nGameplay::rules::TubeView;
using Clock = std::chrono::steady_clock;

const char* ToString(SolveStatus status) {
  switch (status) {
    case SolveStatus::Solved: return "solved";
    case SolveStatus::Unsolvable: return "unsolvable";
    case SolveStatus::TimedOut: return "time-out";
    case SolveStatus::Unsupported: return "unsupported";
  }
  return "?";
}

namespace {

// One legal move of a state, with the number of balls it carries.
struct Candidate {
  int from;
  int to;
  int count;
};

// Lists the moves worth trying from a state whose tubes are in canonical order. Identical
// tubes sit next to each other there, so only the first of a run of identical sources or
// targets is tried (the others lead to the same state), and pouring a whole tube into an empty
// tube of the same capacity is skipped (it gives the same state back). A source is paired only
// with the tubes that could take its top (empty, or showing its top's colour with room), found
// from a mask per colour; the shared rule then decides and counts every move that is kept.
// The rule's views of a state's tubes, made when first asked for. Kept from call to call: the
// ball buffers are large next to the work of one listing.
struct RuleViews {
  std::array<std::array<BallState, kMaxCapacity>, kMaxTubes> buffers;
  std::array<StackView, kMaxTubes> stacks;
};

int ListMoves(const LevelShape& shape, const Tubes& tubes, bool canonicalOrder, RuleViews& views, Candidate* out) {
  std::array<bool, kMaxTubes> viewed{};
  const auto stackOf = [&](int t) -> StackView {
    const size_t i = static_cast<size_t>(t);
    if (!viewed[i]) {
      views.stacks[i] = ToBallStates(tubes[i], views.buffers[i]);
      viewed[i] = true;
    }
    return views.stacks[i];
  };
  std::array<uint32_t, kMaxColourId + 1> takers{};  // by colour: tubes that can take it (bit per tube)
  uint32_t empty = 0;
  for (int t = 0; t < shape.tubeCount; ++t) {
    const PackedTube& tube = tubes[static_cast<size_t>(t)];
    if (tube.size == 0)
      empty |= 1u << t;
    else if (tube.size < tube.capacity)
      takers[tube.Top()] |= 1u << t;
  }
  int n = 0;
  for (int s = 0; s < shape.tubeCount; ++s) {
    const PackedTube& source = tubes[static_cast<size_t>(s)];
    if (source.size == 0) continue;
    if (canonicalOrder && s > 0 && source == tubes[static_cast<size_t>(s - 1)]) continue;
    for (uint32_t targets = (takers[source.Top()] | empty) & ~(1u << s); targets != 0; targets &= targets - 1) {
      const int t = std::countr_zero(targets);
      const PackedTube& target = tubes[static_cast<size_t>(t)];
      if (canonicalOrder && t > 0 && t - 1 != s && target == tubes[static_cast<size_t>(t - 1)]) continue;
      const TubeView targetView{stackOf(t), target.capacity};
      if (!nGameplay::rules::AcceptsDrop(stackOf(s), targetView)) continue;
      const int count = nGameplay::rules::CarryCount(stackOf(s), targetView);
      if (count == source.size && target.size == 0 && target.capacity == source.capacity) continue;
      out[n++] = {s, t, count};
    }
  }
  return n;
}

constexpr int kMaxCandidates = kMaxTubes * (kMaxTubes - 1);

// The hash table's slots, zeroed. A large table asks for huge pages where the system has them:
// the probes land all over it, and with small pages most of them also miss the page cache.
class SlotTable {
 public:
  explicit SlotTable(size_t size) : slots_(new uint64_t[size]), size_(size) {
    AdviseHugePages(slots_.get(), size * sizeof(uint64_t));
    std::memset(slots_.get(), 0, size * sizeof(uint64_t));
  }
  size_t size() const { return size_; }
  uint64_t& operator[](size_t slot) { return slots_[slot]; }
  const uint64_t& operator[](size_t slot) const { return slots_[slot]; }

 private:
  static void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHugePage = 2u << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
  }

  std::unique_ptr<uint64_t[]> slots_;
  size_t size_;
};

// Every state met by one search: its canonical key, the state it was reached from and the
// moves made to reach it, behind an open-addressing hash table whose slots hold the node with
// 32 bits of its hash, so that a probe reads a key only when the hash bits agree.
class StateStore {
 public:
  explicit StateStore(size_t keyLength) : keyLength_(keyLength), table_(1u << 12) {}

  size_t Size() const { return parent_.size(); }
  const uint8_t* Key(uint32_t node) const { return keys_.data() + static_cast<size_t>(node) * keyLength_; }
  int32_t Parent(uint32_t node) const { return parent_[node]; }
  uint16_t Depth(uint32_t node) const { return depth_[node]; }
  // A node is closed once it has been expanded; `level` is the highest priority at which its
  // children were listed (see BestFirst), so a later entry of a higher priority expands it again.
  bool Closed(uint32_t node) const { return expandedTo_[node] != 0; }
  bool ExpandedAt(uint32_t node, uint32_t level) const { return expandedTo_[node] > level; }
  void Close(uint32_t node, uint32_t level) { expandedTo_[node] = static_cast<uint16_t>(std::min<uint32_t>(level, 0xFFFE) + 1); }
  void Reroute(uint32_t node, int32_t parent, uint16_t depth) {
    parent_[node] = parent;
    depth_[node] = depth;
  }

  // The node of `key`, inserting it when it is new; `inserted` tells which.
  // Starts loading the table slot of a key with this hash (HashKey).
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&table_[static_cast<size_t>(hash) & (table_.size() - 1)]); }

  // Starts loading the key of the node that the table slot of this hash names, when its hash
  // bits agree: a child that is met again then compares against a key already on its way.
  void PrefetchKey(uint64_t hash) const {
    const uint64_t entry = table_[static_cast<size_t>(hash) & (table_.size() - 1)];
    if (entry != 0 && (entry & 0xFFFF'FFFF'0000'0000ull) == (hash & 0xFFFF'FFFF'0000'0000ull))
      __builtin_prefetch(Key(static_cast<uint32_t>(entry) - 1));
  }

  // `hash` is HashKey of the key.
  uint32_t FindOrInsert(const uint8_t* key, uint64_t hash, int32_t parent, uint16_t depth, bool& inserted) {
    const uint64_t tag = hash & 0xFFFF'FFFF'0000'0000ull;
    size_t slot = static_cast<size_t>(hash) & (table_.size() - 1);
    while (table_[slot] != 0) {
      const uint64_t entry = table_[slot];
      const uint32_t node = static_cast<uint32_t>(entry) - 1;
      if ((entry & 0xFFFF'FFFF'0000'0000ull) == tag && SameKey(Key(node), key)) {
        inserted = false;
        return node;
      }
      slot = (slot + 1) & (table_.size() - 1);
    }
    const uint32_t node = static_cast<uint32_t>(parent_.size());
    keys_.insert(keys_.end(), key, key + keyLength_);
    parent_.push_back(parent);
    depth_.push_back(depth);
    expandedTo_.push_back(0);
    slotHash_.push_back(static_cast<uint32_t>(hash));
    table_[slot] = tag | (node + 1);
    inserted = true;
    if (Size() * 2 > table_.size()) Grow();
    return node;
  }

 private:
  // A word at a time: keys are a few dozen bytes, too short for a library call to pay off.
  bool SameKey(const uint8_t* a, const uint8_t* b) const {
    size_t i = 0;
    for (; i + 8 <= keyLength_; i += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    for (; i < keyLength_; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  // The table doubles from the slots it holds: each slot keeps its node and the hash's tag, and
  // the node's slot bits are kept beside it, so no key is read or hashed again.
  void Grow() {
    SlotTable bigger(table_.size() * 2);
    for (size_t i = 0; i < table_.size(); ++i) {
      const uint64_t entry = table_[i];
      if (entry == 0) continue;
      const uint32_t node = static_cast<uint32_t>(entry) - 1;
      size_t slot = static_cast<size_t>(slotHash_[node]) & (bigger.size() - 1);
      while (bigger[slot] != 0) slot = (slot + 1) & (bigger.size() - 1);
      bigger[slot] = entry;
    }
    table_ = std::move(bigger);
  }

  size_t keyLength_;
  std::vector<uint8_t> keys_;
  std::vector<int32_t> parent_;
  std::vector<uint16_t> depth_;
  std::vector<uint16_t> expandedTo_;
  std::vector<uint32_t> slotHash_;  // the low bits of each node's hash: its slot in any table size
  SlotTable table_;
};

struct QueueEntry {
  uint32_t priority;
  uint16_t bound;  // lower bound of the state: breaks ties towards states closer to a win
  uint16_t depth;
  uint32_t node;

  bool operator<(const QueueEntry& other) const {  // std::priority_queue puts the largest first
    if (priority != other.priority) return priority > other.priority;
    return bound > other.bound;
  }
};

// The open states of A*, lowest priority first and, at equal priority, lowest bound first
// (closest to a win); the first pushed first among equals (on the boards that take longest it
// reaches the last layer's win sooner than the last pushed). A* never pushes below the priority
// it is expanding, so one bucket per priority and bound and a cursor that only moves up within
// the priority replace a heap.
class LayeredQueue {
 public:
  bool empty() const { return size_ == 0; }
  void push(const QueueEntry& entry) {
    if (entry.priority >= layers_.size()) layers_.resize(entry.priority + 1u);
    auto& layer = layers_[entry.priority];
    if (entry.bound >= layer.size()) layer.resize(entry.bound + 1u);
    layer[entry.bound].entries.push_back(entry);
    if (entry.priority < priority_ || (entry.priority == priority_ && entry.bound < bound_)) {
      priority_ = entry.priority;
      bound_ = entry.bound;
    }
    ++size_;
  }
  // The first entry; only when not empty.
  QueueEntry pop() {
    for (;;) {
      auto& layer = layers_[priority_];
      while (bound_ < layer.size() && layer[bound_].empty()) ++bound_;
      if (bound_ < layer.size()) break;
      ++priority_;
      bound_ = 0;
    }
    --size_;
    return layers_[priority_][bound_].Take();
  }

 private:
  struct Bucket {
    std::vector<QueueEntry> entries;
    size_t next = 0;
    bool empty() const { return next == entries.size(); }
    QueueEntry Take() {
      const QueueEntry entry = entries[next++];
      if (empty()) {
        entries.clear();
        next = 0;
      }
      return entry;
    }
  };
  std::vector<std::vector<Bucket>> layers_;  // [priority][bound]
  uint32_t priority_ = 0;
  uint32_t bound_ = 0;
  size_t size_ = 0;
};

// A child state waiting for its lookup: its lower bound and the hash of its key.
struct ChildLookup {
  int bound;
  uint64_t hash;
};

enum class SearchEnd { Goal, Exhausted, Budget };

struct SearchOutcome {
  SearchEnd end = SearchEnd::Budget;
  uint32_t goal = 0;
  int provenBound = 0;  // optimal search: no solution shorter than this exists
};

class Budget {
 public:
  Budget(const SolveOptions& options, Clock::time_point start) : options_(options), start_(start) {}
  bool OutOfStates(size_t states) const { return options_.maxStates != 0 && states >= options_.maxStates; }
  bool OutOfTime() {
    if (options_.maxSeconds <= 0 || ++calls_ % 64 != 0) return false;
    return std::chrono::duration<double>(Clock::now() - start_).count() > options_.maxSeconds;
  }

 private:
  const SolveOptions& options_;
  Clock::time_point start_;
  unsigned calls_ = 0;
};

// Best-first search from `root`. Priority = depth × depthWeight + bound × boundWeight.
// With weights 1/1 it is A*: the first goal taken from the queue is a shortest solution, and
// states whose depth + bound reach `cutoff` are not kept (a solution that long is known).
// Otherwise goals are accepted as soon as they are generated.
//
// A* keeps only the children whose priority equals the one of the state expanded (the moves
// that lower the bound by one) and queues the state again at the lowest priority of the
// others: they are listed when the search reaches that priority, which it seldom does, since
// the last layers of a proof hold most states and most moves there waste a move.
class BestFirst {
 public:
  BestFirst(const LevelShape& shape, StateStore& store, Budget& budget, int depthWeight, int boundWeight, int cutoff)
      : shape_(shape), store_(store), budget_(budget), depthWeight_(depthWeight), boundWeight_(boundWeight),
        cutoff_(cutoff), exact_(depthWeight == 1 && boundWeight == 1) {}

  // Queues the root; Resume searches from it.
  void Begin(const Tubes& rootTubes, const uint8_t* rootKey) {
    bool inserted = false;
    const uint32_t root = store_.FindOrInsert(rootKey, HashKey(rootKey, shape_.keyLength), -1, 0, inserted);
    Push(root, 0, LowerBound(shape_, rootTubes));
    childKeys_.resize(shape_.keyLength * kMaxCandidates);
  }

  SearchOutcome Run(const Tubes& rootTubes, const uint8_t* rootKey) {
    Begin(rootTubes, rootKey);
    return *Resume(SIZE_MAX);
  }

  // Expands at most `expansions` more states: the outcome once the search has ended, none while
  // it goes on (the next Resume carries on where this one stopped).
  std::optional<SearchOutcome> Resume(size_t expansions) {
    bool inserted = false;
    SearchOutcome& outcome = outcome_;
    Tubes& tubes = tubes_;
    auto& moves = moves_;
    auto& children = children_;
    std::vector<uint8_t>& childKeys = childKeys_;
    while (exact_ ? !layered_.empty() : !open_.empty()) {
      if (expansions == 0) return std::nullopt;
      const QueueEntry entry = exact_ ? layered_.pop() : open_.top();
      if (!exact_) open_.pop();
      if (entry.depth != store_.Depth(entry.node)) continue;  // stale: a shorter way in was found
      if (exact_ ? store_.ExpandedAt(entry.node, entry.priority) : store_.Closed(entry.node)) continue;
      if (exact_) outcome.provenBound = std::max(outcome.provenBound, static_cast<int>(entry.priority));
      if (exact_ && entry.bound == 0) return SearchOutcome{SearchEnd::Goal, entry.node, entry.depth};
      if (budget_.OutOfStates(store_.Size()) || budget_.OutOfTime()) {
        outcome.end = SearchEnd::Budget;
        return outcome;
      }
      --expansions;
      store_.Close(entry.node, exact_ ? entry.priority : 0xFFFF);
      DecodeKey(shape_, store_.Key(entry.node), tubes);
      std::array<TubeBound, kMaxTubes> parentBounds;
      for (int t = 0; t < shape_.tubeCount; ++t)
        parentBounds[static_cast<size_t>(t)] = TubeBoundOf(shape_, tubes[static_cast<size_t>(t)]);
      const int parentBound = exact_ ? entry.bound : CombineBounds(shape_, parentBounds.data());
      const int moveCount = ListMoves(shape_, tubes, true, views_, moves.data());
      const uint16_t childDepth = static_cast<uint16_t>(entry.depth + 1);
      // First every child's key and hash, with its table slot fetched ahead, then the keys those
      // slots name, then the lookups: slots and keys are far apart in memory, and their loads
      // overlap this way.
      int childCount = 0;
      uint32_t laterPriority = UINT32_MAX;  // exact search: lowest priority of a child left for later
      for (int m = 0; m < moveCount; ++m) {
        const int from = moves[m].from, to = moves[m].to;
        PackedTube source = tubes[static_cast<size_t>(from)], target = tubes[static_cast<size_t>(to)];
        const bool ontoItsColour = target.size > 0;
        PlayCount(source, target, moves[m].count);
        // Without hidden balls, balls poured onto their colour only lengthen the top group.
        const TubeBound targetShare = ontoItsColour && !shape_.withHidden ? parentBounds[static_cast<size_t>(to)]
                                                                          : TubeBoundOf(shape_, target);
        const int bound = BoundAfterMove(shape_, parentBounds.data(), parentBound, exact_, from,
                                         TubeBoundOf(shape_, source), to, targetShare);
        if (exact_ && childDepth + bound >= cutoff_) continue;
        if (exact_ && static_cast<uint32_t>(childDepth + bound) > entry.priority) {
          laterPriority = std::min(laterPriority, static_cast<uint32_t>(childDepth + bound));
          continue;
        }
        uint8_t* key = childKeys.data() + static_cast<size_t>(childCount) * shape_.keyLength;
        EncodeAfterMove(shape_, tubes, store_.Key(entry.node), from, source, to, target, key);
        const uint64_t hash = HashKey(key, shape_.keyLength);
        store_.Prefetch(hash);
        children[static_cast<size_t>(childCount++)] = {bound, hash};
      }
      for (int c = 0; c < childCount; ++c) store_.PrefetchKey(children[static_cast<size_t>(c)].hash);
      for (int c = 0; c < childCount; ++c) {
        const uint8_t* key = childKeys.data() + static_cast<size_t>(c) * shape_.keyLength;
        const int bound = children[static_cast<size_t>(c)].bound;
        const uint32_t node = store_.FindOrInsert(key, children[static_cast<size_t>(c)].hash,
                                                  static_cast<int32_t>(entry.node), childDepth, inserted);
        if (!inserted) {
          if (store_.Closed(node) || store_.Depth(node) <= childDepth) continue;
          store_.Reroute(node, static_cast<int32_t>(entry.node), childDepth);  // a shorter way in
        }
        if (!exact_ && bound == 0) return SearchOutcome{SearchEnd::Goal, node, 0};
        Push(node, childDepth, bound);
      }
      if (laterPriority != UINT32_MAX) layered_.push({laterPriority, entry.bound, entry.depth, entry.node});
    }
    outcome.end = SearchEnd::Exhausted;
    return outcome;
  }

 private:
  void Push(uint32_t node, uint16_t depth, int bound) {
    const uint32_t priority = static_cast<uint32_t>(depth * depthWeight_ + bound * boundWeight_);
    const QueueEntry entry{priority, static_cast<uint16_t>(bound), depth, node};
    if (exact_)
      layered_.push(entry);
    else
      open_.push(entry);
  }

  const LevelShape& shape_;
  StateStore& store_;
  Budget& budget_;
  int depthWeight_;
  int boundWeight_;
  int cutoff_;
  bool exact_;
  RuleViews views_;
  // The work space of one expansion, kept from one Resume to the next.
  std::vector<uint8_t> childKeys_;
  std::array<ChildLookup, kMaxCandidates> children_;
  Tubes tubes_;
  std::array<Candidate, kMaxCandidates> moves_;
  SearchOutcome outcome_;
  std::priority_queue<QueueEntry> open_;  // the first search
  LayeredQueue layered_;                   // A*
};

// The canonical keys from the root to `goal`.
std::vector<std::vector<uint8_t>> PathKeys(const StateStore& store, uint32_t goal, size_t keyLength) {
  std::vector<std::vector<uint8_t>> keys;
  for (int32_t node = static_cast<int32_t>(goal); node >= 0; node = store.Parent(static_cast<uint32_t>(node))) {
    const uint8_t* key = store.Key(static_cast<uint32_t>(node));
    keys.emplace_back(key, key + keyLength);
  }
  std::reverse(keys.begin(), keys.end());
  return keys;
}

// Turns a path of canonical states into moves on the input board's own tube order. From every
// state it takes the move that reaches the furthest state of the path, so detours that the
// search made are cut short on the way.
std::vector<Move> MovesAlongPath(const LevelShape& shape, const Tubes& start,
                                 const std::vector<std::vector<uint8_t>>& path) {
  std::unordered_map<std::string, size_t> position;
  for (size_t i = 0; i < path.size(); ++i)
    position[std::string(path[i].begin(), path[i].end())] = i;
  std::vector<Move> moves;
  Tubes current = start;
  std::array<Candidate, kMaxCandidates> candidates;
  const auto views = std::make_unique<RuleViews>();
  std::vector<uint8_t> key(shape.keyLength);
  for (size_t at = 0; at + 1 < path.size();) {
    const int count = ListMoves(shape, current, false, *views, candidates.data());
    size_t best = at;
    Tubes bestState{};
    Move bestMove{};
    for (int m = 0; m < count; ++m) {
      Tubes child = current;
      PlayCount(child[static_cast<size_t>(candidates[m].from)], child[static_cast<size_t>(candidates[m].to)],
                candidates[m].count);
      EncodeCanonical(shape, child, key.data());
      const auto found = position.find(std::string(key.begin(), key.end()));
      if (found != position.end() && found->second > best) {
        best = found->second;
        bestState = child;
        bestMove = {candidates[m].from, candidates[m].to};
      }
    }
    if (best == at) return {};  // cannot happen: every step of the path is one move
    moves.push_back(bestMove);
    current = bestState;
    at = best;
  }
  return moves;
}

// Colours must end in tubes of their own that can hold them: checked up front because a board
// that fails it would otherwise be proven unsolvable only by visiting every state.
std::string CheckColoursFit(const Board& board, const LevelShape& shape) {
  std::vector<int> counts;
  for (int c = 1; c <= kMaxColourId; ++c)
    if (shape.census[static_cast<size_t>(c)] > 0) counts.push_back(shape.census[static_cast<size_t>(c)]);
  std::vector<int> capacities;
  for (const auto& tube : board.tubes) capacities.push_back(tube.capacity);
  if (counts.size() > capacities.size()) return "more colours than tubes";
  std::sort(counts.rbegin(), counts.rend());
  std::sort(capacities.rbegin(), capacities.rend());
  for (size_t i = 0; i < counts.size(); ++i)
    if (counts[i] > capacities[i]) return "the tubes cannot hold every colour in a tube of its own";
  return {};
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

namespace {

// A board packed for the search, with the answer when one is known before any search: a board
// beyond the packing limits, one already won, one whose colours cannot each get a tube.
struct Prepared {
  LevelShape shape;
  Tubes tubes{};
  std::optional<SolveStatus> answer;
  std::string message;
  std::vector<uint8_t> rootKey;
};

Prepared Prepare(const Board& start) {
  Prepared prepared;
  if (std::string why = CheckPackable(start); !why.empty()) {
    prepared.answer = SolveStatus::Unsupported;
    prepared.message = std::move(why);
    return prepared;
  }
  prepared.shape = MakeShape(start);
  PackBoard(start, prepared.tubes);
  if (IsWon(prepared.shape, prepared.tubes)) {
    prepared.answer = SolveStatus::Solved;
  } else if (std::string why = CheckColoursFit(start, prepared.shape); !why.empty()) {
    prepared.answer = SolveStatus::Unsolvable;
    prepared.message = std::move(why);
  }
  prepared.rootKey.resize(prepared.shape.keyLength);
  EncodeCanonical(prepared.shape, prepared.tubes, prepared.rootKey.data());
  return prepared;
}

}  // namespace

SolveResult Solve(const Board& start, const SolveOptions& options) {
  const Clock::time_point began = Clock::now();
  SolveResult result;
  const Prepared prepared = Prepare(start);
  const LevelShape& shape = prepared.shape;
  const Tubes& startTubes = prepared.tubes;
  const auto finish = [&](SolveResult& r) -> SolveResult {
    r.seconds = SecondsSince(began);
    return r;
  };
  if (prepared.answer) {
    result.status = *prepared.answer;
    result.optimal = result.status == SolveStatus::Solved;
    result.message = prepared.message;
    return finish(result);
  }
  result.lowerBound = LowerBound(shape, startTubes);

  const std::vector<uint8_t>& rootKey = prepared.rootKey;
  Budget budget(options, began);

  // First: any solution, fast.
  {
    StateStore store(shape.keyLength);
    BestFirst search(shape, store, budget, 1, std::max(1, options.greedyWeight), 0);
    const SearchOutcome outcome = search.Run(startTubes, rootKey.data());
    result.states += store.Size();
    if (outcome.end == SearchEnd::Exhausted) {
      result.status = SolveStatus::Unsolvable;
      result.message = "every reachable state visited";
      return finish(result);
    }
    if (outcome.end == SearchEnd::Budget) {
      result.status = SolveStatus::TimedOut;
      return finish(result);
    }
    result.status = SolveStatus::Solved;
    result.moves = MovesAlongPath(shape, startTubes, PathKeys(store, outcome.goal, shape.keyLength));
  }
  result.optimal = result.lowerBound >= static_cast<int>(result.moves.size());
  if (!result.optimal && options.proveOptimal) {
    // Then: A* below the length found, until it proves that length or finds a shorter one.
    StateStore store(shape.keyLength);
    BestFirst search(shape, store, budget, 1, 1, static_cast<int>(result.moves.size()));
    const SearchOutcome outcome = search.Run(startTubes, rootKey.data());
    result.states += store.Size();
    if (outcome.end == SearchEnd::Goal) {
      result.moves = MovesAlongPath(shape, startTubes, PathKeys(store, outcome.goal, shape.keyLength));
      result.optimal = true;
    } else if (outcome.end == SearchEnd::Exhausted) {
      result.optimal = true;
    } else {
      result.lowerBound = std::max(result.lowerBound, outcome.provenBound);
    }
  }
  if (result.optimal) result.lowerBound = static_cast<int>(result.moves.size());
  return finish(result);
}

struct SliceSolver::Search {
  // States expanded between two looks at the clock: a look costs about as much as an expansion
  // of a small board, and a few expansions of the largest take well under a tenth of a millisecond.
  static constexpr size_t kExpansionsPerLook = 8;

  Search(const Board& start, size_t maxStates) : prepared(Prepare(start)) {
    options.maxStates = maxStates;
    if (prepared.answer) {
      status = *prepared.answer;
      done = true;
      return;
    }
    budget.emplace(options, Clock::now());
    store.emplace(prepared.shape.keyLength);
    first.emplace(prepared.shape, *store, *budget, 1, std::max(1, options.greedyWeight), 0);
    first->Begin(prepared.tubes, prepared.rootKey.data());
  }

  void Finish(const SearchOutcome& outcome) {
    states = store->Size();
    status = outcome.end == SearchEnd::Goal        ? SolveStatus::Solved
             : outcome.end == SearchEnd::Exhausted ? SolveStatus::Unsolvable
                                                   : SolveStatus::TimedOut;
    done = true;
    first.reset();  // the states go at once: a check may end with many of them
    store.reset();
  }

  Prepared prepared;
  SolveOptions options;
  std::optional<Budget> budget;
  std::optional<StateStore> store;
  std::optional<BestFirst> first;
  SolveStatus status = SolveStatus::TimedOut;
  bool done = false;
  size_t states = 0;
  int slices = 0;
};

SliceSolver::SliceSolver(const Board& start, size_t maxStates) : search_(std::make_unique<Search>(start, maxStates)) {}

SliceSolver::~SliceSolver() = default;

bool SliceSolver::Step(double seconds, size_t maxExpansions) {
  Search& s = *search_;
  if (s.done) return true;
  ++s.slices;
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  size_t left = maxExpansions;
  do {
    const size_t chunk = std::min(left, Search::kExpansionsPerLook);
    left -= chunk;
    if (const std::optional<SearchOutcome> outcome = s.first->Resume(chunk)) {
      s.Finish(*outcome);
      return true;
    }
  } while (left > 0 && Clock::now() < end);
  return false;
}

bool SliceSolver::Done() const { return search_->done; }
SolveStatus SliceSolver::Status() const { return search_->done ? search_->status : SolveStatus::TimedOut; }
size_t SliceSolver::States() const { return search_->done ? search_->states : search_->store->Size(); }
int SliceSolver::Slices() const { return search_->slices; }

int MovesLowerBound(const Board& board) {
  if (!CheckPackable(board).empty()) return 0;
  const LevelShape shape = MakeShape(board);
  Tubes tubes;
  PackBoard(board, tubes);
  return LowerBound(shape, tubes);
}

std::string CanonicalKey(const Board& board) {
  if (!CheckPackable(board).empty()) return {};
  const LevelShape shape = MakeShape(board);
  Tubes tubes;
  PackBoard(board, tubes);
  std::string key(shape.keyLength, '\0');
  EncodeCanonical(shape, tubes, reinterpret_cast<uint8_t*>(key.data()));
  return key;
}

}  // namespace nLevelSolver
