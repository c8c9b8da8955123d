// A minimal cover of the dependencies on R, the names of the sub-schemas:
// every X -> A with X within R and A in R that follows from the input's
// dependencies, names outside R taking part. A minimal cover implies exactly
// those; each right side is one name, no left-side name can go (the rest
// would not reach the right side), and no dependency can go (the others
// would not imply it).
#ifndef FDPRESERVE_ANALYSIS_MINIMAL_COVER_H_
#define FDPRESERVE_ANALYSIS_MINIMAL_COVER_H_

#include <span>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/work_budget.h"
#include "model/interned.h"

namespace fdpreserve::core {

struct MinimalCover {
  // Sorted by left side (lexicographically by ids), then by right side; each
  // right side one name.
  DependencyLists dependencies;
  // False when dependencies with names outside R were too many to project
  // within the budget (see projection.h): the cover then implies only part of
  // the dependencies on R, and is minimal for that part.
  bool complete = true;
};

// The minimal cover of the dependencies of `input` on `relation` (sorted,
// each id once). The same input gives the same cover. Left sides are reduced
// first, one name at a time in attribute order, then dependencies are dropped
// when the rest imply them, those with longer left sides tried first.
// `implying` is implying_subset(input) (cover.h): when the dependencies name
// nothing outside R, the cover is drawn from it.
MinimalCover minimal_cover(const InternedInput& input, std::span<const AttributeId> relation,
                           const DependencyIndex& implying, WorkBudget& budget);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MINIMAL_COVER_H_
