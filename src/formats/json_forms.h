// Keys and normal forms in the JSON document:
//
//   "keys": {"of_r": [[...], ...], "complete": true | false,
//            "prime": [...], "prime_complete": true | false},
//   "forms": [                           one per sub-schema, in input order
//     {"form": "BCNF" | "3NF" | "2NF" | "1NF",
//      "decided": true | false,          false: "form" is proven, the next one up was not decided
//      "keys": [[...], ...], "keys_complete": true | false,
//      "violation": {"lhs": [...], "rhs": [...], "key": [...] | null} | null},
//     ...],
//   "design": {"lossless": true | false | null, "lossless_decided": true | false,
//              "preserving": true | false,
//              "lowest_form": "BCNF" | "3NF" | "2NF" | "1NF", "lowest_form_decided": true | false}
//
// "prime" lists the names known to be prime; with "prime_complete" false
// some names were left undecided. The violation breaks the form one up from
// "form": its rhs is one name, and its key (2NF only) the key that lhs is a
// proper part of.
#ifndef FDPRESERVE_FORMATS_JSON_FORMS_H_
#define FDPRESERVE_FORMATS_JSON_FORMS_H_

#include "analysis/analysis.h"
#include "formats/json_writer.h"

namespace fdpreserve::formats {
using namespace core;

// The value of "design" above.
void write_design_json(JsonWriter& json, const core::Analysis& analysis);

// Writes the three members above, each preceded by ",\n ".
void write_forms_json(JsonWriter& json, const core::Analysis& analysis);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_JSON_FORMS_H_
