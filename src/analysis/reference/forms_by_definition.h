// Keys, prime names and the normal form of a set of names by their
// definitions, over names as sets: the closure of every subset of the set.
// Exponential in the size of the set; the yardstick of the tests.
#ifndef FDPRESERVE_ANALYSIS_FORMS_BY_DEFINITION_H_
#define FDPRESERVE_ANALYSIS_FORMS_BY_DEFINITION_H_

#include <vector>

#include "analysis/forms/normal_forms.h"
#include "analysis/reference/brute_force.h"

namespace fdpreserve::core {

struct FormsByDefinition {
  std::vector<NameSet> keys;  // every key, in no particular order
  NameSet prime;
  NormalForm form = NormalForm::first;
};

// `set` under the dependencies on it that follow from `dependencies`, names
// outside `set` taking part.
FormsByDefinition forms_by_definition(const NameSet& set,
                                      const std::vector<NameDependency>& dependencies);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_FORMS_BY_DEFINITION_H_
