// The answers an exercise asks for, each by its definition over names as
// sets: preservation and each dependency's status through the projections
// onto every subset of every sub-schema, the join through the chase on the
// whole tableau, the keys of R and each sub-schema's form through the
// closures of every subset. Exponential; for the few names of an exercise,
// as the yardstick of the tests of what shows and checks those answers.
#ifndef FDPRESERVE_ANALYSIS_DESIGN_BY_DEFINITION_H_
#define FDPRESERVE_ANALYSIS_DESIGN_BY_DEFINITION_H_

#include <vector>

#include "analysis/forms/normal_forms.h"
#include "analysis/preservation/explanation.h"
#include "analysis/reference/brute_force.h"
#include "model/types.h"

namespace fdpreserve::core {

struct DesignByDefinition {
  bool preserving = false;
  // Per dependency: trivial (its right side within its left), local (one
  // sub-schema holds both sides), derived (follows from the projections), or
  // lost.
  std::vector<DependencyStatus> statuses;
  bool lossless = false;                       // the chase makes some row all distinguished
  std::vector<NameSet> keys_of_r;              // every key of R, by size, then by their names
  std::vector<NormalForm> forms;               // per sub-schema
  NormalForm lowest = NormalForm::boyce_codd;  // of the sub-schemas (BCNF with none)
};

DesignByDefinition design_by_definition(const Decomposition& decomposition,
                                        const DependencySet& dependencies);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_DESIGN_BY_DEFINITION_H_
