// The dependencies that follow on a set R of names, from dependencies that
// also name names outside R: those names are taken out one at a time. To
// take out b, every X -> b is combined with every Y -> Z whose left side
// names b into X ∪ (Y \ {b}) -> Z, and every dependency that names b on its
// left side goes. What the dependencies imply among the other names stays
// the same, so once no left side names a name outside R, what is left,
// restricted to R, implies exactly the dependencies on R.
//
// The combinations can multiply with each name taken out, so the work runs
// under a budget; when it runs out, the dependencies whose left sides still
// name a name outside R are dropped and the result says so: all it holds
// still follows on R, but not all that follows on R may follow from it.
#ifndef FDPRESERVE_ANALYSIS_PROJECTION_H_
#define FDPRESERVE_ANALYSIS_PROJECTION_H_

#include <span>

#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/work_budget.h"

namespace fdpreserve::core {

struct Projection {
  DependencyLists dependencies;  // every name in R; merged by left side
  bool complete = true;
};

// `dependencies` in the form nontrivial() gives; `in_relation` flags the
// names of R by id. One unit of `budget` per id of each dependency built.
Projection project_dependencies(const DependencyLists& dependencies,
                                std::span<const char> in_relation, WorkBudget& budget);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_PROJECTION_H_
