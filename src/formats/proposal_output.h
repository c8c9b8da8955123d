// A proposed design as fdpreserve-explain --propose writes it.
//
// As text, in the programs' own input format, so that it can be fed back to
// both: one line per sub-schema, names joined by ","; an empty line; then the
// input's dependency lines, byte for byte as they stood in the input.
//
// As JSON, every name decoded to UTF-8:
//
//   {"proposal": "3NF" | "BCNF",
//    "encoding": "utf-8" | "cp1250",
//    "cover": [{"lhs": [...], "rhs": [...]}, ...],   the minimal cover on R, one name on the right
//    "cover_complete": true | false,   false: the budget cut the projection past names outside R
//    "schemas": [[...], ...],          the proposal's sub-schemas, names in attribute order
//    "key_added": true | false,        3NF: the last sub-schema is a key of R added
//    "lost": [{"line": 5, "lhs": [...], "rhs": [...]}, ...],
//                                      the input's dependencies the proposal does not preserve
//    "attributes": [...], "lossless": {...},    see formats/json_lossless.h
//    "keys": {...}, "forms": [...], "design": {...}}   see formats/json_forms.h
//
// "lost", "lossless", "keys", "forms" and "design" are the checks: the tests
// of the decomposition run on the proposal.
#ifndef FDPRESERVE_FORMATS_PROPOSAL_OUTPUT_H_
#define FDPRESERVE_FORMATS_PROPOSAL_OUTPUT_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/proposal/proposal.h"
#include "formats/json_writer.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

// The dependency lines of `text`, which `input` was parsed from with its
// lines noted: from the start of the first to the end of the last (of
// either kind), without the last line feed. Empty with no dependency.
std::string_view dependency_section(std::string_view text, const InternedInput& input);

// The proposal as input text. A line whose last name is empty or ends in a
// carriage return gets a comma at its end, which the reader passes over, so
// that the name reads back as it is. Needs at least one sub-schema: the
// reader passes over empty lines at the start of a text.
std::string proposal_text(const InternedInput& input, const IdLists& schemas,
                          std::string_view dependency_lines);

// The first `limit` dependencies of `cover` as the document's "cover" value.
void write_cover_json(JsonWriter& json, const DependencyLists& cover, std::size_t limit);

// The first `limit` dependencies of the writer's input that `analysis` (its
// analysis) found lost, as the document's "lost" value.
void write_lost_json(JsonWriter& json, const core::Analysis& analysis, std::size_t limit);

// `proposed`: the input with the proposal's sub-schemas; `analysis` its
// analysis. Writes the document and a line end. False when a write fails.
bool write_proposal_json(std::ostream& out, const InternedInput& proposed,
                         const core::Proposal& proposal, const core::Analysis& analysis,
                         NameEncoding encoding);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_PROPOSAL_OUTPUT_H_
