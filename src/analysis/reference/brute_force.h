// Dependency preservation by its definition, over names as sets: project the
// dependencies onto every subset of every sub-schema and close under the
// projections. Exponential in the size of a sub-schema; the yardstick of the
// tests for small inputs.
#ifndef FDPRESERVE_ANALYSIS_BRUTE_FORCE_H_
#define FDPRESERVE_ANALYSIS_BRUTE_FORCE_H_

#include <set>
#include <span>
#include <vector>

#include "model/interned.h"
#include "model/types.h"

namespace fdpreserve::core {

using NameSet = std::set<Attribute>;

struct NameDependency {
  NameSet lhs;
  NameSet rhs;
};

std::vector<NameDependency> as_name_sets(const DependencySet& dependencies);

// The names of `ids`, attributes of `input`.
NameSet names_of(const InternedInput& input, std::span<const AttributeId> ids);

// `start` and everything that follows from it under `dependencies`.
NameSet closure_by_fixpoint(NameSet start, const std::vector<NameDependency>& dependencies);

// X -> X⁺ ∩ R for every sub-schema R and every subset X of R.
std::vector<NameDependency> projections(const Decomposition& decomposition,
                                        const std::vector<NameDependency>& dependencies);

bool preserved_by_definition(const Decomposition& decomposition, const DependencySet& dependencies);

// The chase taken literally on the whole tableau: one row per sub-schema, one
// column per name of R (the names of the sub-schemas, in `columns`); 0 is the
// distinguished value, row r's own value r + 1. Any two rows that agree on a
// set X are made to agree on every name of R in the closure of X, until
// nothing changes. Each value is the first row that holds it, plus one.
std::vector<std::vector<unsigned>> chase_by_definition(const Decomposition& decomposition,
                                                       const DependencySet& dependencies,
                                                       std::vector<Attribute>& columns);

// Whether `row` of such a tableau holds the distinguished value in every column.
bool row_is_whole(const std::vector<unsigned>& row);

// Whether the join of `decomposition` is lossless: the literal chase above
// makes some row whole.
bool lossless_by_definition(const Decomposition& decomposition, const DependencySet& dependencies);

// Whether `tableau` (one row per sub-schema, columns as above) satisfies
// every dependency on R: the closure of every two rows' agreement set holds
// no other name of R.
bool satisfies_dependencies_on(const std::vector<std::vector<unsigned>>& tableau,
                               const std::vector<Attribute>& columns,
                               const DependencySet& dependencies);

// Whether the closure of `key` holds every name of `relation` and no name
// of `key` can be left out.
bool is_key_by_definition(const NameSet& key, const NameSet& relation,
                          const DependencySet& dependencies);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_BRUTE_FORCE_H_
