// The explanation of a verdict as one JSON document, every name decoded to
// UTF-8:
//
//   {"verdict": "preserving" | "not preserving",
//    "encoding": "utf-8" | "cp1250",
//    "schemas": [["A", "B"], ...],
//    "dependencies": [
//      {"line": 5 (null when not noted), "lhs": [...], "rhs": [...],
//       "status": "trivial" | "local" | "derived" | "lost",
//       "schema": 2,                                   local: 1-based
//       "steps": [{"schema": 1, "from": [...], "gained": [...]}],  derived, lost
//       "reached": [...], "missing": [...]},           lost
//      ...],
//    "first_lost": 0-based index or null,
//    "repair": [[...], ...],
//    "repair_preserves": true,
//    "attributes": [...], "lossless": {...},    see formats/json_lossless.h
//    "keys": {...}, "forms": [...], "design": {...}}   see formats/json_forms.h
//
// Sub-schemas and sides are as read; steps, reached, missing and repair are
// in attribute order, each name once.
#ifndef FDPRESERVE_FORMATS_EXPLAIN_JSON_H_
#define FDPRESERVE_FORMATS_EXPLAIN_JSON_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "formats/json_writer.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

// Writes the document and a line end to `out`. False when a write fails.
bool write_explanation_json(std::ostream& out, const InternedInput& input,
                            const core::Analysis& analysis, NameEncoding encoding);

// The same with only the dependencies [begin, end) of the explanation, for a
// reader that takes a long list a part at a time; "first_lost" then counts
// from `begin`, and is null when the first lost dependency lies outside.
// Without `with_lossless` the document ends at "repair_preserves": a reader
// that has the lossless join, the keys and the forms from elsewhere does not
// get them (a tableau of up to 10^6 numbers, a form per sub-schema) with
// every slice of the list. `stop` is polled before each dependency.
bool write_explanation_json(std::ostream& out, const InternedInput& input,
                            const core::Analysis& analysis, NameEncoding encoding,
                            std::size_t begin, std::size_t end, bool with_lossless = true,
                            StopFlag stop = nullptr);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_EXPLAIN_JSON_H_
