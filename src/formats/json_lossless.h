// The lossless join in the JSON document:
//
//   "attributes": [...],            the names of R in attribute order: the columns
//   "lossless": {
//     "holds": true | false | null,   null: no sub-schema, no join to test, or not decided
//     "decided": true | false,        false: the work budget (--budget) ran out first
//     "row": 3 | null,                lossless: the 1-based sub-schema whose row became whole
//     "decided_by": "chase" | "quick" | null,
//                                     the test that gave the verdict: the chase, or the quick
//                                     tests alone (the chase not run to a verdict: a row
//                                     followed alone became whole, or the closure of no
//                                     sub-schema holds R); null when "holds" is null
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
//     "repair_holds": true | false | null,
//                                     both tests true with both repairs added; null when
//                                     the budget left the chase of the repaired decomposition
//                                     open and the rule below stands in for it
//     "repair_basis": "checked" | "theorem"}
//                                     "checked": both tests, run again, decided "repair_holds";
//                                     "theorem": the repaired decomposition preserves the
//                                     dependencies (checked) and a sub-schema holds a key of R,
//                                     so its join is lossless, but the chase did not decide it
#ifndef FDPRESERVE_FORMATS_JSON_LOSSLESS_H_
#define FDPRESERVE_FORMATS_JSON_LOSSLESS_H_

#include "analysis/lossless/lossless_explanation.h"
#include "formats/json_writer.h"

namespace fdpreserve::formats {
using namespace core;

// "repair_holds" and "repair_basis" as JSON values, for every writer of them.
const char* repair_holds_json(const LosslessExplanation& lossless);
const char* repair_basis_json(RepairBasis basis);

// Writes the two members above, each preceded by ",\n ".
void write_lossless_json(JsonWriter& json, const LosslessExplanation& lossless);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_JSON_LOSSLESS_H_
