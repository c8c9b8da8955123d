// What the page asks of the core, one input at a time: read the bytes of a
// text or of a file as fdpreserve reads its input file, decide the verdict,
// explain it on request, and give the result file of the input read last.
//
// The explanation of a large input is large (fdpreserve-explain --json
// writes about a kilobyte per derived dependency), so the page never gets it
// whole: it gets the document of fdpreserve-explain --json cut down to the
// dependencies it shows, from the same writer, and the lossless join, the
// keys and the normal forms in the summary, with the chase's tableau and
// steps only for a small input and the forms of a large one cut down.
//
// A proposed design keeps the input's dependency lines as they stood in the
// text, so the session keeps the text read last beside the input: about as
// many bytes again as the file.
#ifndef FDPRESERVE_WEB_WEB_SESSION_H_
#define FDPRESERVE_WEB_WEB_SESSION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::web {
using namespace core;
using namespace formats;

class WebSession {
 public:
  // Reads `bytes` as fdpreserve-explain reads its input file (CR LF, a byte
  // 0x1A, names in UTF-8 or code page 1250) and decides the verdict. Returns
  // fdpreserve-explain's JSON document without any dependency and without
  // "attributes" and "lossless": the verdict, the encoding and the
  // sub-schemas. Drops the last explanation.
  std::string analyse(std::string bytes);

  // The same for a text in exercise sheets' notation (cli/letters_reader.h),
  // which is read into the standard format first; the document's lines are
  // then the sheet's, and it has "standard_text", that format. A text the
  // notation cannot read gives instead
  //   {"notation_error": {"line": N, "column": N,
  //                       "message": {"en": "...", "hu": "..."}}}
  // and leaves no input: the other calls then see none.
  std::string analyse_letters(std::string bytes);

  std::size_t dependency_count() const { return input_.dependency_count(); }

  // Explains the input read last: the preservation of the dependencies and
  // the lossless join. With `derived_steps` the steps of derived dependencies
  // too (most of the work on a large input), else derived ones get no steps.
  // Returns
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
  // with every name decoded as in the document. The tableau is the one where
  // the chase stopped, lossless or not, coded as the document's
  // "counterexample". "schemas" lists every sub-schema when "all", else
  // only those below BCNF, the first 200 of them in input order: the
  // summary of a million sub-schemas stays small.
  std::string explain(bool derived_steps);

  // fdpreserve-explain's JSON document with only the dependencies
  // [start, start + count) of the explanation (fewer at the end), and without
  // "attributes" and "lossless", which explain() gives; "first_lost" counts
  // within them. Requires explain().
  std::string explanation_page(std::size_t start, std::size_t count) const;

  // Proposes a design for the input read last as fdpreserve-explain
  // --propose does: a 3NF synthesis, or with `bcnf` a BCNF decomposition, of
  // all the names of the sub-schemas, then the checks run on the input with
  // the proposal's sub-schemas in place of its own. Returns the summary of
  // web/proposal_summary.h; its "text" is what fdpreserve-explain --propose
  // writes, decoded as the names are. Leaves the input and the explanation
  // as they were.
  std::string propose(bool bcnf) const;

  // The bytes that fdpreserve writes into its result file for the input
  // read last: LF line ends, or CR LF when `crlf`.
  std::string result_file(bool crlf) const;

  // The text of `bytes` as the reader sees it (CR LF as LF, nothing from a
  // byte 0x1A on), in UTF-8, for the page's text area.
  static std::string display_text(std::string bytes);

 private:
  InternedInput input_;
  // Reads the standard text `bytes`; `sheet_lines`, when given, replace the
  // lines of its dependencies.
  std::string read(std::string bytes, std::vector<std::size_t>* sheet_lines);

  std::string text_;  // the text `input_` was parsed from, for its dependency lines
  // Where text_'s dependency lines are: input_'s lines may be a sheet's.
  std::size_t dependency_begin_ = 0;
  std::size_t dependency_size_ = 0;
  NameEncoding encoding_ = NameEncoding::utf8;
  bool verdict_ = true;
  std::optional<Analysis> explanation_;
};

}  // namespace fdpreserve::web

#endif  // FDPRESERVE_WEB_WEB_SESSION_H_
