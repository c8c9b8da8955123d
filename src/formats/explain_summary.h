// An explanation in brief, as the page shows it beside the dependencies it
// pages through: the counts of the statuses, the lossless join, the keys of
// R and the normal forms, cut down so that the summary of a large input
// stays small.
//
//   {"trivial": N, "local": N, "derived": N, "lost": N,
//    "first_lost": 0-based index or null, "derived_steps": true|false,
//    "attribute_count": N, "attributes": [every name] or null (above 16),
//    "lossless": {"holds", "decided", "row", "decided_by", "steps_complete", "key",
//                 "repair", "repair_holds", "repair_basis"   as in the document,
//                 "column_count": N,            the attributes of R
//                 "tableau_kept": true|false,   false when rows x columns > 10^6
//                 "columns": [the names of R], "tableau": [[0, 1, ...], ...],
//                 "steps": [...]                for at most 16 sub-schemas and
//                                               16 attributes of R, else null},
//    "keys": {"of_r": [[...], ...],  the first 8 keys of R, smallest first
//             "count": N,            the keys of R found
//             "complete", "prime_complete"   as in the document,
//             "prime": [...],        the first 32 prime names
//             "prime_count": N},
//    "forms": {"counts": {"BCNF": N, "3NF": N, "2NF": N, "1NF": N},
//              "undecided": N,       sub-schemas whose next form up is open
//              "all": true|false,    true up to 200 sub-schemas
//              "schemas": [{"schema": 1-based number, "names": [as read],
//                           "form", "decided", "keys_complete", "violation"
//                                                  as in the document,
//                           "keys": [the first 8], "key_count": N}, ...]},
//    "design": {...}}                as in the document
//
// with every name decoded as in the document of fdpreserve-explain --json
// (formats/explain_json.h). The tableau is the one where the chase stopped,
// lossless or not, coded as the document's "counterexample". "schemas"
// lists every sub-schema when "all", else only those below the highest
// form, the first 200 of them in input order.
#ifndef FDPRESERVE_FORMATS_EXPLAIN_SUMMARY_H_
#define FDPRESERVE_FORMATS_EXPLAIN_SUMMARY_H_

#include <string>

#include "analysis/analysis.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

// `derived_steps`: whether derived dependencies come with their steps.
std::string explanation_summary_json(const InternedInput& input, const core::Analysis& analysis,
                                     NameEncoding encoding, bool derived_steps);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_EXPLAIN_SUMMARY_H_
