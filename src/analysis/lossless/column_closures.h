// The chase's closures of agreement sets, restricted to the tableau's
// columns and kept for reuse in a bounded cache.
#ifndef FDPRESERVE_ANALYSIS_LOSSLESS_COLUMN_CLOSURES_H_
#define FDPRESERVE_ANALYSIS_LOSSLESS_COLUMN_CLOSURES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/closure/closure_cache.h"
#include "analysis/closure/closure_engine.h"
#include "analysis/closure/work_budget.h"

namespace fdpreserve::core::chase_parts {

// A column that is none: an attribute outside R, a cell of a row's own.
inline constexpr std::uint32_t kNone = 0xffffffffU;

// Closures of agreement sets, restricted to the columns, kept for reuse in a
// bounded cache: many pairs of rows agree on the same set.
class ColumnClosures {
 public:
  ColumnClosures(ClosureComputer& closure, const std::vector<AttributeId>& attributes,
                 const std::vector<std::uint32_t>& column_of, WorkBudget& budget,
                 std::size_t kept_ids_bound)
      : closure_(closure),
        attributes_(attributes),
        column_of_(column_of),
        budget_(budget),
        cache_(kept_ids_bound) {}

  // The columns in the closure of the columns `from` (sorted), sorted: valid
  // until the next call.
  const std::vector<std::uint32_t>& of(const std::vector<std::uint32_t>& from) {
    std::uint32_t entry = cache_.find(from);
    if (entry != ClosureCache::kAbsent) {
      if (const std::vector<std::uint32_t>* kept = cache_.closure(entry)) return *kept;
    }
    start_.clear();
    for (std::uint32_t c : from)
      start_.push_back(attributes_[c]);
    scratch_ = from;
    budget_.charge(1);
    closure_.run(
        start_, [&](std::uint32_t) { budget_.charge(1); },
        [&](AttributeId a) {
          if (column_of_[a] != kNone) scratch_.push_back(column_of_[a]);
          return true;
        });
    std::sort(scratch_.begin(), scratch_.end());
    if (entry == ClosureCache::kAbsent) entry = cache_.note(from);
    if (entry == ClosureCache::kAbsent) return scratch_;
    const std::vector<std::uint32_t>* kept = cache_.keep(entry, scratch_);
    return kept != nullptr ? *kept : scratch_;
  }

 private:
  ClosureComputer& closure_;
  const std::vector<AttributeId>& attributes_;
  const std::vector<std::uint32_t>& column_of_;
  WorkBudget& budget_;
  ClosureCache cache_;
  std::vector<AttributeId> start_;
  std::vector<std::uint32_t> scratch_;
};

}  // namespace fdpreserve::core::chase_parts

#endif  // FDPRESERVE_ANALYSIS_LOSSLESS_COLUMN_CLOSURES_H_
