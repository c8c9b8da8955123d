// The normal form of a set R of names (a sub-schema, say) under the
// dependencies on R: every X -> A with X within R and A a name of R outside X
// that follows from the input's dependencies, names outside R taking part.
//
//   BCNF: every such X is a superkey of R.
//   3NF:  every such X is a superkey of R, or A is prime in R.
//   2NF:  no A that is not prime follows from a proper subset of a key of R.
//   1NF:  always.
// A set of one name or none is in BCNF.
//
// Deciding BCNF is coNP-complete and 2NF and 3NF rest on primality, which is
// NP-complete, so the search runs under a work budget (see work_budget.h);
// it is exact whenever it finishes, and otherwise says how far it got.
#ifndef FDPRESERVE_ANALYSIS_NORMAL_FORMS_H_
#define FDPRESERVE_ANALYSIS_NORMAL_FORMS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/answer_kinds.h"
#include "analysis/closure/closure_engine.h"
#include "analysis/closure/closure_shortcuts.h"
#include "analysis/closure/work_budget.h"
#include "analysis/forms/all_keys.h"

namespace fdpreserve::core {

// lhs -> rhs breaks the rule of a form: lhs within R, rhs in R outside lhs
// and in its closure. For BCNF lhs is no superkey; for 3NF, in addition, rhs
// is not prime; for 2NF rhs is not prime and lhs is a proper subset of `key`,
// a key of R (empty for the other forms).
struct FormViolation {
  std::vector<AttributeId> lhs;  // ascending
  AttributeId rhs = 0;
  std::vector<AttributeId> key;
};

// X ->> W breaks 4NF in R: X within R and no superkey of R, W = Y ∩ R for
// some X ->> Y that follows, neither empty nor all of R \ X. X ->> W itself
// need not follow on the names outside R.
struct MultivaluedViolation {
  std::vector<AttributeId> lhs;  // ascending
  std::vector<AttributeId> rhs;  // ascending
};

struct FormVerdict {
  // The highest form proven. When `decided`, R is not in the next one up (if
  // any), and `violation` shows why; otherwise whether R is in the next form
  // is left open by the budget, and there is no violation.
  NormalForm form = NormalForm::first;
  bool decided = false;
  KeyList keys;  // found with half of the budget
  std::optional<FormViolation> violation;
  // Under multivalued dependencies, for a set in BCNF and not in 4NF (form
  // BCNF, decided): why.
  std::optional<MultivaluedViolation> multivalued_violation;
};

// The normal form of `schema` (any order, repeats ignored) under the
// dependencies of `closure`'s index. Closures are far cheaper, and the
// budget goes much further, over an index of the dependencies merged by left
// side (group_by_lhs of nontrivial); the answers are the same.
//
// Whether some X -> A breaks BCNF: X reaches A but is no superkey. With
// every key known, the sets that are no superkey are the subsets of R \ H, H
// a minimal set meeting every key, and one closure of R \ H \ {A} per such H
// and A settles A. Otherwise: a name alone that is no superkey and reaches
// another is a violation at once (one closure per name); then the question
// goes by pairs, X reaching A but not B within R \ {A, B}: one closure of
// R \ {A, B} settles most pairs (reaching A but not B is a violation; not
// reaching A rules the pair out), and the pairs left get a branch and bound
// of their own. 3NF asks the same of the names not prime;
// 2NF looks at what each key less one name reaches.
//
// `shortcuts`, when given for the closure's index, make the closures of a
// set that the dependencies reach far beyond cheap (closure_shortcuts.h).
FormVerdict normal_form(std::span<const AttributeId> schema, ClosureComputer& closure,
                        WorkBudget& budget, ClosureShortcuts* shortcuts = nullptr);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_NORMAL_FORMS_H_
