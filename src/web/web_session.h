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
//
// The session works through the public library alone, with the calls that
// throw nothing but std::bad_alloc: the page catches no other exception.
#ifndef FDPRESERVE_WEB_WEB_SESSION_H_
#define FDPRESERVE_WEB_WEB_SESSION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "fdpreserve/fdpreserve.h"

namespace fdpreserve::web {

class WebSession {
 public:
  // Reads `bytes` as fdpreserve-explain reads its input file (CR LF, a byte
  // 0x1A, names in UTF-8 or code page 1250) and decides the verdict. Returns
  // fdpreserve-explain's JSON document without any dependency and without
  // "attributes" and "lossless": the verdict, the encoding and the
  // sub-schemas (verdict_json()). Drops the last explanation.
  std::string analyse(std::string_view bytes);

  // The same for a text in exercise sheets' notation (Notation::letters),
  // which is read into the standard format first; the document's lines are
  // then the sheet's, and it has "standard_text", that format. A text the
  // notation cannot read gives instead
  //   {"notation_error": {"line": N, "column": N,
  //                       "message": {"en": "...", "hu": "..."}}}
  // and leaves no input: the other calls then see none.
  std::string analyse_letters(std::string_view bytes);

  std::size_t dependency_count() const { return input_.dependency_count(); }

  // Explains the input read last: the preservation of the dependencies and
  // the lossless join. With `derived_steps` the steps of derived dependencies
  // too (most of the work on a large input), else derived ones get no steps.
  // Returns the explanation's summary_json():
  //   {"trivial": N, "local": N, "derived": N, "lost": N,
  //    "first_lost": 0-based index or null, "derived_steps": true|false,
  //    "attribute_count": N, "attributes": [every name] or null (above 16),
  //    "lossless": {...}, "keys": {...}, "forms": {...}, "design": {...}}
  // with the tableau and the chase's steps for a small input, the first keys
  // and forms of a large one (formats/explain_summary.h lists every member).
  std::string explain(bool derived_steps);

  // fdpreserve-explain's JSON document with only the dependencies
  // [start, start + count) of the explanation (fewer at the end), and without
  // "attributes" and "lossless", which explain() gives; "first_lost" counts
  // within them. Requires explain().
  std::string explanation_page(std::size_t start, std::size_t count) const;

  // Proposes a design for the input read last as fdpreserve-explain
  // --propose does: a 3NF synthesis, or with `bcnf` a BCNF decomposition, of
  // all the names of the sub-schemas, then the checks run on the input with
  // the proposal's sub-schemas in place of its own. Returns the proposal's
  // summary_json(); its "text" is what fdpreserve-explain --propose writes,
  // decoded as the names are. Leaves the input and the explanation as they
  // were.
  std::string propose(bool bcnf) const;

  // The bytes that fdpreserve writes into its result file for the input
  // read last: LF line ends, or CR LF when `crlf`.
  std::string result_file(bool crlf) const;

  // The text of `bytes` as the reader sees it (CR LF as LF, nothing from a
  // byte 0x1A on), in UTF-8, for the page's text area.
  static std::string display_text(std::string_view bytes);

 private:
  // Reads `bytes` as `notation` says, decides the verdict and returns
  // verdict_json(); a sheet that cannot be read leaves an empty input.
  std::string read(std::string_view bytes, Notation notation, std::optional<NotationError>& error);

  Decomposition input_;  // with its text, for the dependency lines of a proposal
  bool verdict_ = true;
  std::optional<Analysis> explanation_;
};

}  // namespace fdpreserve::web

#endif  // FDPRESERVE_WEB_WEB_SESSION_H_
