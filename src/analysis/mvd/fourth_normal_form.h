// The fourth normal form of a set S of names under functional and
// multivalued dependencies: S is in 4NF when for every X within S that is
// no superkey of S, S \ X lies within one block of the dependency basis of
// X (dependency_basis.h). Deciding it is hard in general; the search tries
// the sets X by size (then by names) under a work budget, one closure each,
// and skips those that hold a known key.
#ifndef FDPRESERVE_ANALYSIS_MVD_FOURTH_NORMAL_FORM_H_
#define FDPRESERVE_ANALYSIS_MVD_FOURTH_NORMAL_FORM_H_

#include <span>
#include <vector>

#include "analysis/closure/work_budget.h"
#include "analysis/forms/normal_forms.h"
#include "analysis/mvd/dependency_basis.h"

namespace fdpreserve::core {

// `schema` sorted, each id once; `keys` keys of it already known (each
// sorted), to skip superkeys without a closure. Found: `violation` breaks
// 4NF, its X the first by size and names, its W the block of the first name
// of S \ X, within S. None: S is in 4NF. Spent: the budget ran out first.
Search fourth_form_violation(std::span<const AttributeId> schema,
                             const std::vector<std::vector<AttributeId>>& keys, MixedClosure& mixed,
                             WorkBudget& budget, MultivaluedViolation& violation);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_FOURTH_NORMAL_FORM_H_
