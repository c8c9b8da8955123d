// The keys of R, all the attributes of the sub-schemas, and the normal form
// of every sub-schema under the dependencies that follow on it, each search
// under a work budget of its own.
#ifndef FDPRESERVE_ANALYSIS_DESIGN_FORMS_H_
#define FDPRESERVE_ANALYSIS_DESIGN_FORMS_H_

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/work_budget.h"
#include "analysis/forms/all_keys.h"
#include "analysis/forms/form_verdicts.h"
#include "analysis/forms/normal_forms.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

struct DesignForms {
  KeyList keys_of_r;
  FormVerdicts forms;  // one per sub-schema, in input order
  // The lowest form proven among the sub-schemas (BCNF with none), and
  // whether it is exact: some sub-schema is known to be in it and no higher.
  NormalForm lowest = NormalForm::boyce_codd;
  bool lowest_decided = true;
};

// `budget` is the work for each sub-schema; the keys of R get a twentieth
// of it, as only the first of them are shown.
// `known_key`, a key of R found otherwise, stands in the list of the keys of R
// when the search finds none within its budget.
// `stop` is polled as the budgets are charged.
DesignForms analyse_forms(const IdLists& schemas, const DependencyIndex& index,
                          std::size_t attribute_count, std::span<const AttributeId> known_key,
                          std::uint64_t budget = kDefaultWorkBudget, StopFlag stop = nullptr);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_DESIGN_FORMS_H_
