// The fourth normal form of a set S of names under functional and
// multivalued dependencies: S is in 4NF when for every X within S that is
// no superkey of S, S \ X lies within one block of the dependency basis of
// X (dependency_basis.h). Deciding it is hard in general; the searches run
// under a work budget, one closure per set they try.
//
// The bases of larger sets are finer: when X ⊆ X' and two names outside X'
// lie in different blocks of the basis of X, they do in that of X' (X ->> Y
// gives X' ->> Y). So when some X breaks 4NF, separating a from b, so does
// a largest set within S \ {a, b} that holds no key, and that set is M \ P
// for M a largest set within S holding no key (S \ H, H a minimal set
// meeting every key) and P at most two names of M. With every key known,
// testing those sets decides 4NF: about |S|^2 / 2 closures per M at most,
// none for the subsets of an M whose closure no multivalued dependency
// applies to when S is in BCNF. Otherwise, and for the witness, the sets X are tried by size
// (then by names), skipping those that hold a known key.
#ifndef FDPRESERVE_ANALYSIS_MVD_FOURTH_NORMAL_FORM_H_
#define FDPRESERVE_ANALYSIS_MVD_FOURTH_NORMAL_FORM_H_

#include <span>
#include <vector>

#include "analysis/closure/work_budget.h"
#include "analysis/forms/all_keys.h"
#include "analysis/forms/normal_forms.h"
#include "analysis/mvd/dependency_basis.h"

namespace fdpreserve::core {

// `schema` sorted, each id once; `keys` keys of it already known (each
// sorted), all of them when keys.complete; `in_bcnf`: S is known to be in
// BCNF under the functional dependencies that follow. Found: `violation` breaks 4NF,
// its X the first by size and names as far as the budget goes, its W the
// block of the first name of S \ X, within S. None: S is in 4NF. Spent: the
// budget ran out first.
Search fourth_form_violation(std::span<const AttributeId> schema, const KeyList& keys, bool in_bcnf,
                             MixedClosure& mixed, WorkBudget& budget,
                             MultivaluedViolation& violation);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_FOURTH_NORMAL_FORM_H_
