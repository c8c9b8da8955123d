// A quick, sound test that the join of a decomposition is lossless under
// functional and multivalued dependencies together: one row of the chase's
// tableau (mixed_chase.h) followed alone, as the chase could make it.
//
// Row i is distinguished on a set T, S_i to begin with. Row j is on S_j;
// both are on X = T ∩ S_j. Every name of S_j that X reaches joins T (the
// functional dependencies that follow equate the two rows there). And when
// no block of the basis of X holds both a name of S_j \ T and one of
// T \ S_j, X ->> Y for Y the blocks that meet S_j \ T adds the row that
// takes Y from row j and the rest from row i: distinguished on T ∪ S_j,
// which T becomes. When T reaches R, the join is lossless. The functional
// dependencies alone are tried first (quick_join.h), as their closures are
// far cheaper. Lossy joins, and lossless ones that need more than one row
// at a time, are left to the chase.
#ifndef FDPRESERVE_ANALYSIS_MVD_MIXED_QUICK_JOIN_H_
#define FDPRESERVE_ANALYSIS_MVD_MIXED_QUICK_JOIN_H_

#include <cstdint>
#include <optional>

#include "analysis/closure/work_budget.h"
#include "analysis/mvd/dependency_basis.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

// `members`: the sub-schemas, each sorted with each id once. The row that
// becomes whole, or none when this test cannot tell (or the budget ran
// out). Work is charged to `budget`: one unit per closure begun, dependency
// fired, unit of the rules' work, and name looked at.
std::optional<std::uint32_t> mixed_quick_join(const IdLists& members, MixedClosure& mixed,
                                              WorkBudget& budget);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_MIXED_QUICK_JOIN_H_
