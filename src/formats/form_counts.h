// How many sub-schemas are in each normal form, as the summaries of an
// explanation and of a proposal give it.
#ifndef FDPRESERVE_FORMATS_FORM_COUNTS_H_
#define FDPRESERVE_FORMATS_FORM_COUNTS_H_

#include <string>

#include "analysis/forms/design_forms.h"

namespace fdpreserve::formats {
using namespace core;

// {"BCNF": N, "3NF": N, "2NF": N, "1NF": N}, "undecided": N
// where "undecided" counts the sub-schemas whose next form up is open: the
// value of a "counts" member and the member after it. With `multivalued`
// dependencies in the input "4NF" comes first.
std::string form_counts_json(const DesignForms& forms, bool multivalued);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_FORM_COUNTS_H_
