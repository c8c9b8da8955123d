// The dependency-preservation test of a decomposition.
#ifndef FDPRESERVE_ANALYSIS_PRESERVATION_H_
#define FDPRESERVE_ANALYSIS_PRESERVATION_H_

#include "model/types.h"

// True when every dependency X -> Y of `dependencies` follows from the
// dependencies that hold within the single sub-schemas of `decomposition`.
//
// Polynomial test, without projecting the dependencies: for each X -> Y in
// order, Z starts as X and grows by Z := Z ∪ ((Z ∩ R)⁺ ∩ R) for every
// sub-schema R in order (Z replaced after each R), pass after pass, until a
// pass leaves Z equal to what it was; then Y must lie within Z. The closure
// is taken under all of `dependencies`. The first dependency that fails
// decides. With no sub-schemas, a dependency holds exactly when Y lies within X.
bool is_dependency_preserving(const Decomposition& decomposition,
                              const DependencySet& dependencies);

#endif  // FDPRESERVE_ANALYSIS_PRESERVATION_H_
