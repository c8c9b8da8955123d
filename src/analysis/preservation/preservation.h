// The dependency-preservation test of a decomposition.
#ifndef FDPRESERVE_ANALYSIS_PRESERVATION_H_
#define FDPRESERVE_ANALYSIS_PRESERVATION_H_

#include <cstddef>

#include "model/id_lists.h"
#include "model/interned.h"
#include "model/types.h"

namespace fdpreserve::core {

// True when every dependency X -> Y of the input follows from the
// dependencies that hold within the single sub-schemas.
//
// Without projecting the dependencies: for each X -> Y, the attributes Z
// reached from X grow by Z := Z ∪ ((Z ∩ R)⁺ ∩ R) for sub-schemas R until no
// sub-schema adds anything, and Y must lie within Z. Closures are taken under
// all the dependencies. With no sub-schemas, a dependency holds exactly when
// Y lies within X.
bool is_dependency_preserving(const InternedInput& input);

// The same for sub-schemas `schemas` and dependencies lhs[i] -> rhs[i] over
// ids below `attribute_count`.
bool is_dependency_preserving(const IdLists& schemas, const IdLists& lhs, const IdLists& rhs,
                              std::size_t attribute_count);

// The same for the content as strings.
bool is_dependency_preserving(const Decomposition& decomposition,
                              const DependencySet& dependencies);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_PRESERVATION_H_
