// The multivalued dependencies as rules of the closure engine: the closure of
// a set X under functional and multivalued dependencies together, and the
// dependency basis of X on the way.
//
// The basis of X: the partition of the names outside X into blocks such that
// X ->> Y holds exactly when Y \ X is a union of blocks. Each functional
// dependency U -> V counts as the multivalued dependencies U ->> A, A in V
// (they imply the same multivalued dependencies as U -> V does), and the
// partition starts as one block that is refined until nothing changes: a
// dependency V ->> W splits every block that V does not meet into its part
// in W and the rest (Beeri 1980). X -> A then follows exactly when A is in
// X, or {A} is a block and some functional dependency names A on its right
// side and not on its left (Beeri 1980): A comes from X ->> A and U -> A, U
// without A, by coalescence.
//
// The engine closes X under the functional dependencies first, cheaply; the
// names it brings are blocks of their own. Only once a multivalued
// dependency has its left side within the closure does a partition of the
// other names begin. It is kept as contiguous ranges of one array, and a
// split moves the smaller part to a new block and walks only that part
// (Hopcroft's rule, so each name moves O(log n) times), counting for each
// dependency and block how many names of its left side the block holds: a
// block becomes free of a left side exactly when a count drops to zero, and
// a new part free of a left side is found through the right sides that
// name its members. Each closure thus costs O((|D| + n) log n) at most, D
// the dependencies and n the names, and no more than the engine's own when
// no multivalued dependency applies.
#ifndef FDPRESERVE_ANALYSIS_MVD_MULTIVALUED_RULES_H_
#define FDPRESERVE_ANALYSIS_MVD_MULTIVALUED_RULES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/marks.h"
#include "analysis/mvd/pair_counts.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

class MultivaluedRules final : public ClosureRules {
 public:
  // `fds`: the index the engine runs on; `lhs[i] ->> rhs[i]` the multivalued
  // dependencies (any order, repeats allowed), full over the ids below
  // `attribute_count`. `fds` must outlive this object.
  MultivaluedRules(const DependencyIndex& fds, const IdLists& lhs, const IdLists& rhs,
                   std::size_t attribute_count);

  void begin() override;
  void more(std::span<const AttributeId> arrived, std::vector<AttributeId>& found) override;
  std::uint64_t take_work() override {
    std::uint64_t work = work_;
    work_ = 0;
    return work;
  }

  std::size_t multivalued_count() const { return mvd_lhs_.size(); }
  // After a finished closure: for a name outside it, the number of its block
  // of the basis (the names outside the closure that share it share the
  // block). Names in the closure are blocks of their own.
  std::uint32_t block_of(AttributeId a) const { return active_ ? block_[a] : 0; }
  // After a finished closure: whether some multivalued dependency applied,
  // its left side within the closure. When none did, the names outside the
  // closure are one block, and so they are for every subset of the start.
  bool partitioned() const { return active_; }

 private:
  static constexpr std::uint32_t kNone = 0xffffffffU;

  struct Item {  // refine by part of the right side of `dependency`
    std::uint32_t dependency;
    std::size_t begin;
    std::size_t end;
  };

  std::span<const AttributeId> lhs(std::uint32_t i) const {
    return i < fd_count_ ? fds_.lhs(i) : mvd_lhs_[i - fd_count_];
  }
  std::span<const AttributeId> rhs(std::uint32_t i) const { return rhs_[i]; }
  std::uint32_t size(std::uint32_t block) const { return end_[block] - begin_[block]; }

  void activate();
  void leave_block(AttributeId a);
  void split(std::uint32_t block, std::uint32_t marked);
  // Refines by `part` of the right side of item.dependency.
  void refine(const Item& item, std::span<const AttributeId> part);
  // The count of the left side of i in `block`: looked at for a short left
  // side, counted when first needed for a longer one.
  std::uint32_t count(std::uint32_t i, std::uint32_t block);
  // Counts the left side of i, unless it is short.
  void touch(std::uint32_t i);
  // Left sides of up to kScanned names are looked at name by name rather
  // than counted in the table: cheaper than a lookup, and most are short.
  static constexpr std::size_t kScanned = 4;
  bool scanned(std::uint32_t i) const { return lhs(i).size() <= kScanned; }
  std::uint32_t scan(std::uint32_t i, std::uint32_t block) const;
  // A name of the left side of i has just moved from `block` to `to` (kNone:
  // into the closure): whether no name of it is left in `block`.
  bool left_empty(std::uint32_t i, std::uint32_t block, std::uint32_t to);
  // Queues the right side of i within `block`, now free of its left side.
  void freed(std::uint32_t i, std::uint32_t block);
  // `a` is a block of its own: when an FD brings it in, it follows.
  void singleton(AttributeId a);
  // Puts `a`, which follows, into the closure and out of its block.
  void absorb(AttributeId a);
  // Puts `a` into the closure, not yet out of its block.
  void enter_closure(AttributeId a);
  void mark(AttributeId a, std::uint32_t block);

  const DependencyIndex& fds_;
  const std::uint32_t fd_count_;
  const std::size_t n_;
  IdLists mvd_lhs_;               // sorted, each name once
  IdLists rhs_;                   // per dependency, FDs first: sorted, each name once
  IdLists lhs_occ_;               // per name: the dependencies whose left side holds it
  IdLists rhs_occ_;               // per name: the dependencies whose right side holds it
  std::vector<char> brought_in_;  // per name: on the right side of an FD, not on its left
  std::vector<std::uint32_t> always_ready_;  // the multivalued ones with an empty left side

  // One closure's state.
  Marks in_closure_;
  Marks touched_;  // per dependency: its counts are set
  bool active_ = false;
  std::vector<std::uint32_t> seen_;  // per multivalued dependency: its left side's names arrived
  std::uint32_t seen_stamp_ = 0;
  std::vector<std::uint32_t> seen_at_;
  std::vector<std::uint32_t> ready_;
  std::vector<AttributeId> elements_;
  std::vector<std::uint32_t> position_;
  std::vector<std::uint32_t> block_;
  std::vector<std::uint32_t> begin_, end_, marked_;
  PairCounts counts_;
  std::vector<Item> items_;
  std::vector<AttributeId> pool_;
  std::vector<AttributeId> found_;
  std::vector<std::uint32_t> op_stamp_;  // per dependency, against repeats within one split
  std::uint32_t op_ = 0;
  std::vector<std::pair<std::uint32_t, AttributeId>> pairs_;
  std::vector<std::uint32_t> blocks_marked_;
  std::uint64_t work_ = 0;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_MULTIVALUED_RULES_H_
