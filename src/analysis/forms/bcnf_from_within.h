// A quick, sound proof that a set of names is in BCNF, for sets that the
// dependencies touch only from within (one wide relation, say), where the
// normal-form search would take a closure per name.
//
// When every dependency that fires in the closure of S has its left side
// within S, the closures of subsets of S, as far as S goes, are those under
// these dependencies alone, so S is in BCNF when each of them that brings a
// name of S in has a superkey on its left. The names none of them brings in
// are then in every key; when they make a superkey, they are the one key.
// One closure of S and one per such left side, instead of one per name.
#ifndef FDPRESERVE_ANALYSIS_BCNF_FROM_WITHIN_H_
#define FDPRESERVE_ANALYSIS_BCNF_FROM_WITHIN_H_

#include <optional>
#include <span>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/closure_shortcuts.h"
#include "analysis/closure/work_budget.h"
#include "analysis/forms/all_keys.h"

namespace fdpreserve::core {

// `ids` sorted, each once. The one key of the set when it is proven in
// BCNF, else nothing; its work (a quarter of what is left) goes to `budget`.
// With `shortcuts` for the closure's index, the dependencies that only names
// unable to reach S would fire are left aside: they bring nothing into S.
std::optional<KeyList> bcnf_from_within(std::span<const AttributeId> ids, ClosureComputer& closure,
                                        WorkBudget& budget, ClosureShortcuts* shortcuts = nullptr);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_BCNF_FROM_WITHIN_H_
