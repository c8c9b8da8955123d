#include "web/web_session.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "analysis/explanation.h"
#include "cli/explain_json.h"
#include "cli/reader.h"
#include "cli/text_encoding.h"
#include "cli/writer.h"

namespace {

// The document that fdpreserve-explain --json prints, from the same writer,
// caught in memory.
std::string explanation_json(const InternedInput& input, const Explanation& explanation,
                             NameEncoding encoding) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr) throw std::bad_alloc();
  bool written = write_explanation_json(out, input, explanation, encoding);
  // The buffer and its size are final only after the close.
  written = std::fclose(out) == 0 && written;
  std::string json;
  if (written) json.assign(buffer, size);
  std::free(buffer);
  // A memory stream fails only when it cannot grow.
  if (!written) throw std::bad_alloc();
  return json;
}

}  // namespace

std::string WebSession::analyse(std::string bytes) {
  text_from_file_bytes(bytes);
  NameEncoding encoding = detect_encoding(bytes);
  input_ = parse_input(bytes);
  bytes = std::string();  // the names live on in `input_`
  const Explanation explanation = explain_preservation(input_);
  verdict_ = explanation.preserving;
  return explanation_json(input_, explanation, encoding);
}

std::string WebSession::result_file(bool crlf) const {
  return result_bytes(verdict_, input_, crlf ? "\r\n" : "\n");
}

std::string WebSession::display_text(std::string bytes) {
  text_from_file_bytes(bytes);
  return to_utf8(bytes, detect_encoding(bytes));
}
