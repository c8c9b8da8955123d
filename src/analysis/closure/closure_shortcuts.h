// What makes many closures within small sets cheap when the dependencies
// reach far beyond them (a chain, a star, a tree of dependencies): the
// names that cannot lead back into the set are never followed, and the
// closures of start sets that come up again and again are kept.
#ifndef FDPRESERVE_ANALYSIS_CLOSURE_SHORTCUTS_H_
#define FDPRESERVE_ANALYSIS_CLOSURE_SHORTCUTS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/work_budget.h"
#include "model/key_numbers.h"

namespace fdpreserve::core {

class ClosureShortcuts {
 public:
  // For the dependencies of `index` as they are now; `kept_ids_bound` bounds
  // the ids the kept closures hold (and the start sets seen once).
  ClosureShortcuts(const DependencyIndex& index, std::size_t kept_ids_bound);

  // Per attribute, a rank such that a name that can reach another (through
  // dependencies, left side to right side) never ranks below it: a name
  // ranked below every name of a set cannot bring anything into it.
  std::span<const std::uint32_t> ranks() const { return ranks_; }

  // Per attribute: 1 when some dependency brings it in (names it on its
  // right side and not on its left side). A name of a set that none brings
  // in is in every key of the set.
  std::span<const char> brought_in() const { return brought_in_; }

  // Whether these shortcuts still describe `index` (it may have grown).
  bool serve(const DependencyIndex& index) const {
    return &index == &index_ && index.size() == dependencies_;
  }

  // The closure of `from` (sorted) as far as names ranked `floor` or higher
  // go, sorted, when `from` has come up before: closed on its second time
  // with names ranked below `floor` skipped (see ClosureComputer::skip_below)
  // and kept while the bound allows; closed again when asked with a lower
  // floor, and whole after that. Null for a set seen for the first time, a
  // set of more than two names, or when the bound is reached. Charges one unit per dependency
  // fired.
  const std::vector<AttributeId>* repeated(std::span<const AttributeId> from, std::uint32_t floor,
                                           ClosureComputer& closure, WorkBudget& budget);

 private:
  // Start sets of more names are never kept.
  static constexpr std::size_t kMostNames = 2;
  // Counted against the bound for each set noted, besides its ids.
  static constexpr std::size_t kEntryCost = 8;
  static constexpr std::uint32_t kNotClosed = 0xffffffffU;

  struct Entry {
    std::size_t from = 0;           // where its ids begin in from_ids_
    std::uint32_t size = 0;         // how many
    std::uint32_t to = kNotClosed;  // its closure in closures_
    std::uint32_t floor = 0;        // of that closure
    std::uint32_t closes = 0;       // how often it was closed
  };
  std::span<const AttributeId> from_of(const Entry& entry) const {
    return {from_ids_.data() + entry.from, entry.size};
  }

  const DependencyIndex& index_;
  std::size_t dependencies_;
  std::vector<std::uint32_t> ranks_;
  std::vector<char> brought_in_;
  std::size_t bound_;
  std::size_t kept_ = 0;
  KeyNumbers numbers_;
  std::vector<Entry> entries_;
  std::vector<AttributeId> from_ids_;
  std::vector<std::vector<AttributeId>> closures_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_CLOSURE_SHORTCUTS_H_
