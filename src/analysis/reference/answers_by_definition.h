// Whether an answer to a design question is right, by the definitions over
// names as sets, with closures by fixpoint: the yardstick of the tests of
// the answers' judge.
#ifndef FDPRESERVE_ANALYSIS_ANSWERS_BY_DEFINITION_H_
#define FDPRESERVE_ANALYSIS_ANSWERS_BY_DEFINITION_H_

#include "analysis/forms/normal_forms.h"
#include "analysis/reference/brute_force.h"
#include "model/types.h"

namespace fdpreserve::core {

// `cover` implies every dependency of `dependencies` and follows from them,
// and is minimal: no dependency follows from the others and no name of a
// left side can go, written either with one name on each right side or with
// each left side once (as sets), right sides merged, such that splitting
// them gives such a cover. An empty right side is never minimal.
bool minimal_cover_by_definition(const DependencySet& cover, const DependencySet& dependencies);

// `parts` hold exactly the names of `decomposition`'s sub-schemas, their
// join is lossless and every part is in `goal` or higher under
// `dependencies`; for 3NF they also preserve every dependency.
bool design_by_definition_right(const Decomposition& parts, const Decomposition& decomposition,
                                const DependencySet& dependencies, NormalForm goal);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_ANSWERS_BY_DEFINITION_H_
