// A 4NF decomposition of R, all the names of the sub-schemas, under
// functional and multivalued dependencies: a part S not in 4NF is split on
// what breaks it (fourth_normal_form.h), X ->> W with W = Y ∩ S for some
// X ->> Y that follows, into X ∪ W and S \ W. On S, X ->> W holds (the
// projection of X ->> Y), so each split, and the whole decomposition, has a
// lossless join. Parts that another part holds are left out at the end.
#ifndef FDPRESERVE_ANALYSIS_MVD_FOURTH_DECOMPOSITION_H_
#define FDPRESERVE_ANALYSIS_MVD_FOURTH_DECOMPOSITION_H_

#include <cstdint>
#include <span>

#include "analysis/closure/stop_request.h"
#include "analysis/closure/work_budget.h"
#include "analysis/mvd/dependency_basis.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

struct FourthDecomposition {
  IdLists schemas;      // each sorted, in the order they were settled
  bool decided = true;  // every part proven in 4NF; otherwise the budget left some as they were
};

// `relation` sorted, each id once. `budget` is the work of the search for
// each part; `stop` is polled through it.
FourthDecomposition decompose_into_fourth(std::span<const AttributeId> relation,
                                          MixedClosure& mixed,
                                          std::uint64_t budget = kDefaultWorkBudget,
                                          StopFlag stop = nullptr);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_FOURTH_DECOMPOSITION_H_
