#include "web/web_session.h"

#include <utility>

#include "analysis/preservation.h"
#include "cli/reader.h"
#include "cli/writer.h"

std::string WebSession::analyse(std::string bytes) {
  text_from_file_bytes(bytes);
  input_ = parse_input(bytes);
  verdict_ = is_dependency_preserving(input_);
  return verdict_ ? R"({"verdict": "preserving"})" : R"({"verdict": "not preserving"})";
}

std::string WebSession::result_file(bool crlf) const {
  return result_bytes(verdict_, input_, crlf ? "\r\n" : "\n");
}

std::string WebSession::display_text(std::string bytes) {
  text_from_file_bytes(bytes);
  return bytes;
}
