// The preservation test taken step by step over the set operations and the
// closure, exactly as the result lists come out of them: the yardstick that
// the fast search in preservation.cc is checked against.
#ifndef FDPRESERVE_ANALYSIS_PRESERVATION_REFERENCE_H_
#define FDPRESERVE_ANALYSIS_PRESERVATION_REFERENCE_H_

#include "model/types.h"

namespace fdpreserve::core {

// For each dependency in order: Z starts as its left side as written; a pass
// replaces Z by attribute_union(Z, attribute_intersection(closure of
// attribute_intersection(Z, R), R)) for every sub-schema R in order; passes
// repeat until lists_equal finds Z unchanged by a whole pass; then the right
// side must be an attribute_subset of Z. The first that is not decides.
bool is_dependency_preserving_step_by_step(const Decomposition& decomposition,
                                           const DependencySet& dependencies);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_PRESERVATION_REFERENCE_H_
