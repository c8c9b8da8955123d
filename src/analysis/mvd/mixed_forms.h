// The keys of R, all the names of the sub-schemas, and the normal form of
// every sub-schema, 4NF on top, under functional and multivalued
// dependencies together: keys and 1NF to BCNF by every functional
// dependency that follows from both kinds (the searches of forms/ on the
// mixed closure), 4NF by fourth_normal_form.h.
#ifndef FDPRESERVE_ANALYSIS_MVD_MIXED_FORMS_H_
#define FDPRESERVE_ANALYSIS_MVD_MIXED_FORMS_H_

#include <cstdint>

#include "analysis/closure/work_budget.h"
#include "analysis/forms/design_forms.h"
#include "analysis/mvd/dependency_basis.h"

namespace fdpreserve::core {

// As analyse_forms (design_forms.h); a sub-schema in BCNF also gets the 4NF
// search with a budget of its own: form 4NF when it is in 4NF, BCNF decided
// with a multivalued violation when it is not, BCNF undecided when the
// budget ran out. `lowest` is 4NF when there is no sub-schema.
DesignForms analyse_mixed_forms(const IdLists& schemas, MixedClosure& mixed,
                                std::uint64_t budget = kDefaultWorkBudget, StopFlag stop = nullptr);

// The 4NF part of a verdict: `verdict` in BCNF gets 4NF or the violation.
void add_fourth_form(std::span<const AttributeId> schema, MixedClosure& mixed, WorkBudget& budget,
                     FormVerdict& verdict);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_MIXED_FORMS_H_
