// What the page gets of a proposed design: the document of
// fdpreserve-explain --propose --json (cli/proposal_output.h) cut down to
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
#ifndef FDPRESERVE_WEB_PROPOSAL_SUMMARY_H_
#define FDPRESERVE_WEB_PROPOSAL_SUMMARY_H_

#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/proposal/proposal.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::web {
using namespace core;
using namespace formats;

// `proposed`: the input with the proposal's sub-schemas; `analysis` its
// analysis; `text` the proposal as input text, in the input's encoding.
std::string proposal_summary(const InternedInput& proposed, const Proposal& proposal,
                             const Analysis& analysis, NameEncoding encoding,
                             std::string_view text);

std::string nothing_to_propose(NormalForm goal);

}  // namespace fdpreserve::web

#endif  // FDPRESERVE_WEB_PROPOSAL_SUMMARY_H_
