// The lossless join in the JSON document:
//
//   "attributes": [...],            the names of R in attribute order: the columns
//   "lossless": {
//     "holds": true | false | null,   null: no sub-schema, no join to test, or not decided
//     "decided": true | false,        false: the work budget (--budget) ran out first
//     "row": 3 | null,                lossless: the 1-based sub-schema whose row became whole
//     "counterexample": [[0, 1, ...], ...] | null,
//                                     lossy: the final tableau, one row per sub-schema, one
//                                     value per column, 0 the distinguished value, else the
//                                     1-based number of the first row holding the value; null
//                                     when lossless, when rows x columns exceeds 10^6, or when
//                                     the budget cut the chase that gives it
//     "steps": [{"rows": [1, 2], "agree": [...], "equated": [...]}, ...],
//                                     the chase's steps as they happened, the first 1000;
//                                     [] when the quick tests decided and the chase was
//                                     cut short (a large input), or when not decided
//     "steps_complete": true | false,
//     "key": [...],                   a key of R; [] with no sub-schema
//     "repair": [[...]],              added after "repair" so that the join is lossless too
//     "repair_holds": true}           both tests true with both repairs added
#ifndef FDPRESERVE_FORMATS_JSON_LOSSLESS_H_
#define FDPRESERVE_FORMATS_JSON_LOSSLESS_H_

#include "analysis/lossless/lossless_explanation.h"
#include "formats/json_writer.h"

namespace fdpreserve::formats {
using namespace core;

// Writes the two members above, each preceded by ",\n ".
void write_lossless_json(JsonWriter& json, const LosslessExplanation& lossless);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_JSON_LOSSLESS_H_
