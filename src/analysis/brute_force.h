// Dependency preservation by its definition, over names as sets: project the
// dependencies onto every subset of every sub-schema and close under the
// projections. Exponential in the size of a sub-schema; the yardstick of the
// tests for small inputs.
#ifndef FDPRESERVE_ANALYSIS_BRUTE_FORCE_H_
#define FDPRESERVE_ANALYSIS_BRUTE_FORCE_H_

#include <set>
#include <vector>

#include "model/types.h"

using NameSet = std::set<Attribute>;

struct NameDependency {
  NameSet lhs;
  NameSet rhs;
};

std::vector<NameDependency> as_name_sets(const DependencySet& dependencies);

// `start` and everything that follows from it under `dependencies`.
NameSet closure_by_fixpoint(NameSet start, const std::vector<NameDependency>& dependencies);

// X -> X⁺ ∩ R for every sub-schema R and every subset X of R.
std::vector<NameDependency> projections(const Decomposition& decomposition,
                                        const std::vector<NameDependency>& dependencies);

bool preserved_by_definition(const Decomposition& decomposition, const DependencySet& dependencies);

#endif  // FDPRESERVE_ANALYSIS_BRUTE_FORCE_H_
