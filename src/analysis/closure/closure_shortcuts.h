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

#include "analysis/closure/closure_cache.h"
#include "analysis/closure/closure_engine.h"
#include "analysis/closure/work_budget.h"

namespace fdpreserve::core {

class ClosureShortcuts {
 public:
  // For the dependencies of `index` as they are now; `kept_ids_bound` bounds
  // the ids the kept closures hold (and the start sets seen once), as
  // ClosureCache counts them.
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
  // floor, and whole after that (when the bound refuses it, it is handed out
  // once, valid until the next call). Null for a set seen for the first
  // time or left out by the bound, a set of more than two names, or one
  // whose closure the bound refused before: the caller closes it itself.
  // Charges one unit per dependency fired.
  const std::vector<AttributeId>* repeated(std::span<const AttributeId> from, std::uint32_t floor,
                                           ClosureComputer& closure, WorkBudget& budget);

 private:
  // Start sets of more names are never kept.
  static constexpr std::size_t kMostNames = 2;

  const DependencyIndex& index_;
  std::size_t dependencies_;
  std::vector<std::uint32_t> ranks_;
  std::vector<char> brought_in_;
  ClosureCache cache_;
  std::vector<AttributeId> scratch_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_CLOSURE_SHORTCUTS_H_
