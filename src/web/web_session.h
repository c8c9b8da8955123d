// What the page asks of the core, one input at a time: read the bytes of a
// text or of a file as fdpreserve reads its input file, analyse them, and give
// the result file of the input analysed last.
#ifndef FDPRESERVE_WEB_WEB_SESSION_H_
#define FDPRESERVE_WEB_WEB_SESSION_H_

#include <string>

#include "model/interned.h"

class WebSession {
 public:
  // Reads `bytes` as fdpreserve-explain reads its input file (CR LF, a byte
  // 0x1A, names in UTF-8 or code page 1250) and returns the document that
  // fdpreserve-explain --json prints; keeps the input for result_file.
  std::string analyse(std::string bytes);

  // The bytes that fdpreserve writes into its result file for the input
  // analysed last: LF line ends, or CR LF when `crlf`.
  std::string result_file(bool crlf) const;

  // The text of `bytes` as the reader sees it (CR LF as LF, nothing from a
  // byte 0x1A on), in UTF-8, for the page's text area.
  static std::string display_text(std::string bytes);

 private:
  InternedInput input_;
  bool verdict_ = true;
};

#endif  // FDPRESERVE_WEB_WEB_SESSION_H_
