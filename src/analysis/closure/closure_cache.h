// Closures of start sets kept for reuse, within a bound on the memory they
// take. An entry is a start set, noted, with or without a closure kept for
// it; the callers decide which sets to note and when to close them.
//
// An entry is numbered only once it is stored: a set that the bound leaves
// out gets no number, and nothing is ever handed out that was not stored.
// Past the bound the cache stores only what still fits; the callers compute
// the closures it does not hold each time, as far as they need them.
#ifndef FDPRESERVE_ANALYSIS_CLOSURE_CACHE_H_
#define FDPRESERVE_ANALYSIS_CLOSURE_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/id_lists.h"
#include "model/key_numbers.h"

namespace fdpreserve::core {

// The default bound of a cache that serves one question on one input.
inline constexpr std::size_t kKeptClosureIds = std::size_t{1} << 24;

class ClosureCache {
 public:
  static constexpr std::uint32_t kAbsent = 0xffffffffU;
  // Counted against the bound for each entry besides its ids: about the
  // bytes of its bookkeeping (entry, hash and slots), in ids.
  static constexpr std::size_t kEntryCost = 8;

  // `bound`: the ids the entries' start sets and kept closures may hold
  // together, each entry counted kEntryCost more.
  explicit ClosureCache(std::size_t bound) : bound_(bound) {}

  // The entry of `from` (sorted, each id once), or kAbsent.
  std::uint32_t find(std::span<const AttributeId> from) const;
  // Stores `from` without a closure: its entry, or kAbsent, with nothing
  // stored, when the bound does not allow it. An entry already there is
  // returned as it is.
  std::uint32_t note(std::span<const AttributeId> from);

  // The closure kept for `entry`, or null: valid until the next call that
  // stores anything.
  const std::vector<AttributeId>* closure(std::uint32_t entry) const {
    const Entry& e = entries_[entry];
    return e.kept ? &closures_[e.slot] : nullptr;
  }
  // Keeps `closure` for `entry` (taken over, left empty), in place of the
  // one it had, which is released first, with `floor`: the lowest rank the
  // closure followed, 0 when whole. When the bound does not allow it, the
  // entry is left without a closure and marked refused, `closure` is left
  // untouched, and null returned.
  const std::vector<AttributeId>* keep(std::uint32_t entry, std::vector<AttributeId>& closure,
                                       std::uint32_t floor = 0);
  // The floor of the closure kept for `entry`.
  std::uint32_t floor(std::uint32_t entry) const { return entries_[entry].floor; }
  // How many closures were kept for `entry` so far.
  std::uint32_t closes(std::uint32_t entry) const { return entries_[entry].closes; }

  // Whether the last closure offered for `entry` was refused: the callers
  // then close its set only as far as they need, rather than whole in vain.
  bool refused(std::uint32_t entry) const { return entries_[entry].refused; }
  std::size_t size() const { return entries_.size(); }
  // What is counted against the bound now; never more than the bound.
  std::size_t used() const { return used_; }
  std::size_t bound() const { return bound_; }

 private:
  struct Entry {
    std::size_t from = 0;    // where its ids begin in from_ids_
    std::uint32_t size = 0;  // how many
    std::uint32_t slot = 0;  // its closure in closures_, once it has had one
    std::uint32_t floor = 0;
    std::uint32_t closes = 0;
    bool kept = false;  // whether closures_[slot] is its closure now
    bool slotted = false;
    bool refused = false;
  };
  std::uint32_t find(std::uint64_t hash, std::span<const AttributeId> from) const;
  std::span<const AttributeId> from_of(const Entry& entry) const {
    return {from_ids_.data() + entry.from, entry.size};
  }
  bool fits(std::size_t more) const { return more <= bound_ - used_; }

  std::size_t bound_;
  std::size_t used_ = 0;
  KeyNumbers numbers_;  // numbers exactly the entries
  std::vector<Entry> entries_;
  std::vector<AttributeId> from_ids_;
  std::vector<std::vector<AttributeId>> closures_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_CLOSURE_CACHE_H_
