// How many sub-schemas are in each normal form, as the page's summaries
// give it.
#ifndef FDPRESERVE_WEB_FORM_COUNTS_H_
#define FDPRESERVE_WEB_FORM_COUNTS_H_

#include <string>

#include "analysis/forms/design_forms.h"

namespace fdpreserve::web {
using namespace core;

// {"BCNF": N, "3NF": N, "2NF": N, "1NF": N}, "undecided": N
// where "undecided" counts the sub-schemas whose next form up is open: the
// value of a "counts" member and the member after it. With `multivalued`
// dependencies in the input "4NF" comes first.
std::string form_counts_json(const DesignForms& forms, bool multivalued);

}  // namespace fdpreserve::web

#endif  // FDPRESERVE_WEB_FORM_COUNTS_H_
