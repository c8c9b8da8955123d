// Functional and multivalued dependencies by their definitions, over names as
// sets and a small universe U (a dozen names at most): the yardstick of the
// tests.
//
// Implication is decided by truth assignments (Sagiv, Delobel, Parker and
// Fagin 1981): read each name as a proposition, X -> Y as X ⇒ Y and X ->> Y
// as X ⇒ (Y ∨ Z), Z = U \ X \ Y, each side the conjunction of its names.
// The dependencies imply d exactly when every assignment that makes all of
// them true makes d true: an assignment is the set of names on which two
// rows of a relation agree.
#ifndef FDPRESERVE_ANALYSIS_REFERENCE_MVD_BY_DEFINITION_H_
#define FDPRESERVE_ANALYSIS_REFERENCE_MVD_BY_DEFINITION_H_

#include <optional>
#include <vector>

#include "analysis/reference/brute_force.h"
#include "model/interned.h"

namespace fdpreserve::core {

struct MixedByDefinition {
  NameSet universe;
  std::vector<NameDependency> fds;
  std::vector<NameDependency> mvds;  // right sides as written
};

// The dependencies of `input` over all its names.
MixedByDefinition mixed_by_definition(const InternedInput& input);

// Whether lhs -> rhs (functional) or lhs ->> rhs follows.
bool implies_by_truth(const MixedByDefinition& d, const NameSet& lhs, const NameSet& rhs,
                      bool multivalued);

// Every name A with x -> A.
NameSet closure_by_truth(const MixedByDefinition& d, const NameSet& x);

// The blocks of the names outside x: for each name, the least Y holding it
// with x ->> Y; every subset of U \ x is tried.
std::vector<NameSet> basis_by_enumeration(const MixedByDefinition& d, const NameSet& x);

// X -> closure_by_truth(X) for every subset X of U: a set of functional
// dependencies whose closures are those under all of d.
std::vector<NameDependency> implied_fds(const MixedByDefinition& d);

// Whether `set` is in 4NF: for every X within it that is no superkey and
// every Y with X ->> Y, Y ∩ set is empty or all of set \ X. None when it is;
// else the first X (by size, then by names) and a W = Y ∩ set breaking it.
std::optional<std::pair<NameSet, NameSet>> fourth_form_violation(const MixedByDefinition& d,
                                                                 const NameSet& set);

// The chase taken literally, one column per name of U: row r holds 0 on the
// names of sub-schema r and r + 1 elsewhere. An FD equates the values of
// rows that agree on its left side (the smaller stands for both); an MVD
// V ->> W adds, for rows s, t that agree on V, the row with s's values on
// V ∪ W and t's elsewhere. Until nothing changes; the rows, sorted.
std::vector<std::vector<unsigned>> mixed_chase_by_definition(const MixedByDefinition& d,
                                                             const std::vector<NameSet>& schemas,
                                                             std::vector<Attribute>& columns);

// Whether some row of a chased tableau holds 0 on every name of the
// sub-schemas.
bool has_whole_row(const std::vector<std::vector<unsigned>>& rows,
                   const std::vector<Attribute>& columns, const std::vector<NameSet>& schemas);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_REFERENCE_MVD_BY_DEFINITION_H_
