// A bound on the work of a search whose cost can grow exponentially, counted
// in steps rather than time so that the same input always gets the same
// answer on any machine.
#ifndef FDPRESERVE_ANALYSIS_WORK_BUDGET_H_
#define FDPRESERVE_ANALYSIS_WORK_BUDGET_H_

#include <algorithm>
#include <cstdint>

#include "analysis/closure/stop_request.h"

namespace fdpreserve::core {

// The default for one set of names (one sub-schema, or all names of the
// decomposition): enough to decide every set of a dozen names or so, the
// usual small sub-schemas of very large inputs, and the sub-schema of
// hundreds of names that holds a key of a million dependencies' 3NF
// synthesis; a set that it does not decide costs a few seconds at most.
inline constexpr std::uint64_t kDefaultWorkBudget = 20'000'000;

// One unit is one closure begun, one dependency fired within a closure, one
// node of a search tree, or a set compared with 32 known keys or edges. Work stops at the first
// check after `limit` units are used; a closure is never cut short, so `used` may pass `limit` by
// the firings of the last closure, at most the number of dependencies.
// Every charge polls `stop`, so a search under a budget can be stopped from
// another thread at any point it is charged.
struct WorkBudget {
  std::uint64_t limit = kDefaultWorkBudget;
  std::uint64_t used = 0;
  StopFlag stop = nullptr;

  bool spent() const { return used >= limit; }
  std::uint64_t left() const { return spent() ? 0 : limit - used; }
  void charge(std::uint64_t units) {
    used += units;
    poll_stop(stop);
  }
};

// How a search under a budget ended: what it looked for exists, does not
// exist, or the budget ran out first.
enum class Search : std::uint8_t { found, none, spent };

// Caps `budget` at `share` more units until destroyed, so that one part of a
// search leaves the rest of the budget to the next part.
class BudgetShare {
 public:
  BudgetShare(WorkBudget& budget, std::uint64_t share) : budget_(budget), limit_(budget.limit) {
    budget.limit = budget.used + std::min(share, budget.left());
  }
  ~BudgetShare() { budget_.limit = limit_; }
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;

 private:
  WorkBudget& budget_;
  std::uint64_t limit_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_WORK_BUDGET_H_
