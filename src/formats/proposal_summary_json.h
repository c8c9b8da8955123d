// A proposed design in brief, as the page shows it: the document of
// fdpreserve-explain --propose --json (formats/proposal_output.h) cut down to
// lists of at most 100 entries and the verdicts of the checks, with the
// proposal as input text:
//
//   {"proposal": "3NF" | "BCNF", "nothing_to_propose": false,
//    "encoding": "utf-8" | "cp1250",
//    "cover": [{"lhs": [...], "rhs": [...]}, ...],   the first of the minimal cover
//    "cover_count": N, "cover_complete": true | false,
//    "schemas": [[...], ...],                          the first sub-schemas
//    "schema_count": N, "key_added": true | false,
//    "lost": [{"line": 5, "lhs": [...], "rhs": [...]}, ...],   the first lost
//    "lost_count": N, "dependency_count": N,
//    "form_counts": {"BCNF": N, "3NF": N, "2NF": N, "1NF": N}, "undecided": N,
//    "design": {"lossless", "lossless_decided", "preserving", "lowest_form",
//               "lowest_form_decided"},
//    "text": "..."}
//
// "lost", "form_counts" and "design" are the checks, run on the input with
// the proposal's sub-schemas in place of its own. "text" is what
// fdpreserve-explain --propose writes on standard output, decoded from the
// input's encoding as the names are. When no sub-schema names anything:
//
//   {"proposal": "3NF" | "BCNF", "nothing_to_propose": true}
#ifndef FDPRESERVE_FORMATS_PROPOSAL_SUMMARY_JSON_H_
#define FDPRESERVE_FORMATS_PROPOSAL_SUMMARY_JSON_H_

#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/proposal/proposal.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

// `proposed`: the input with the proposal's sub-schemas; `analysis` its
// analysis; `text` the proposal as input text, in the input's encoding.
std::string proposal_summary_json(const InternedInput& proposed, const core::Proposal& proposal,
                                  const core::Analysis& analysis, NameEncoding encoding,
                                  std::string_view text);

// The summary when no sub-schema names anything.
std::string nothing_to_propose_json(core::NormalForm goal);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_PROPOSAL_SUMMARY_JSON_H_
