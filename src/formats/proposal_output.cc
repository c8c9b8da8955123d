/*
 * Writes a proposed decomposition as input text and as a JSON document. For the text, the
 * dependency lines are cut out of the original input as a view and put after the new schema lines.
 * For the document, one JsonWriter is shared by the helpers, which write their parts in order
 * through its Output, and a failed write shows in the final flush. The cover and lost lists take a
 * limit, so a caller can ask for their first entries only.
 */
#include "formats/proposal_output.h"

#include <algorithm>

#include "formats/json_forms.h"
#include "formats/json_lossless.h"
#include "formats/json_writer.h"

namespace fdpreserve::formats {
using namespace core;

namespace {

// The offset in `text` where the 1-based line `number` begins.
std::size_t line_start(std::string_view text, std::size_t number) {
  std::size_t offset = 0;
  for (std::size_t line = 1; line < number; ++line) {
    std::size_t newline = text.find('\n', offset);
    if (newline == std::string_view::npos) return text.size();
    offset = newline + 1;
  }
  return offset;
}

}  // namespace

std::string_view dependency_section(std::string_view text, const InternedInput& input) {
  // The multivalued dependencies' lines, when noted, count as well.
  std::size_t first_line = 0;
  std::size_t last_line = 0;
  for (const std::vector<std::size_t>* lines : {&input.dependency_lines, &input.mvd_lines}) {
    if (lines->empty()) continue;
    first_line = first_line == 0 ? lines->front() : std::min(first_line, lines->front());
    last_line = std::max(last_line, lines->back());
  }
  // Line numbers start at 1, so 0 means that neither list held one.
  if (first_line == 0) return {};
  std::size_t begin = line_start(text, first_line);
  std::size_t last = begin + line_start(text.substr(begin), last_line - first_line + 1);
  std::size_t end = text.find('\n', last);
  if (end == std::string_view::npos) end = text.size();
  return text.substr(begin, end - begin);
}

std::string proposal_text(const InternedInput& input, const IdLists& schemas,
                          std::string_view dependency_lines) {
  std::string text;
  for (std::size_t s = 0; s < schemas.size(); ++s) {
    std::string_view last;
    for (std::size_t i = 0; i < schemas[s].size(); ++i) {
      if (i > 0) text += ',';
      last = input.name(schemas[s][i]);
      text += last;
    }
    // The names "A" and "" become "A,,", since "A," would read back as "A" alone. A carriage
    // return right before the line feed would be dropped by text_from_file_bytes.
    if (last.empty() || last.back() == '\r') text += ',';
    text += '\n';
  }
  text += '\n';
  if (!dependency_lines.empty()) {
    text += dependency_lines;
    text += '\n';
  }
  return text;
}

void write_cover_json(JsonWriter& json, const DependencyLists& cover, std::size_t limit) {
  Output& o = json.out();
  o << '[';
  for (std::size_t d = 0; d < cover.size() && d < limit; ++d) {
    o << (d > 0 ? ",\n  " : "\n  ") << "{\"lhs\": ";
    json.names(cover.lhs[d]);
    o << ", \"rhs\": ";
    json.names(cover.rhs[d]);
    o << '}';
  }
  o << ']';
}

void write_lost_json(JsonWriter& json, const Analysis& analysis, std::size_t limit) {
  Output& o = json.out();
  o << '[';
  std::size_t written = 0;
  // The limit and the commas go by the entries written, not by d, because dependencies that are
  // not lost are skipped.
  for (std::size_t d = 0; d < analysis.preservation.dependencies.size() && written < limit; ++d) {
    if (analysis.preservation.dependencies[d].status != DependencyStatus::lost) continue;
    o << (written++ > 0 ? ",\n  " : "\n  ") << '{';
    json.dependency_members(d);
    o << (json.multivalued() ? ", \"kind\": \"fd\"}" : "}");
  }
  o << ']';
}

bool write_proposal_json(std::ostream& out, const InternedInput& proposed, const Proposal& proposal,
                         const Analysis& analysis, NameEncoding encoding) {
  // The largest std::size_t, so the limit never cuts a list.
  constexpr std::size_t kAll = static_cast<std::size_t>(-1);
  JsonWriter json(out, proposed, encoding);
  Output& o = json.out();
  o << "{\"proposal\": \"" << form_name(proposal.goal) << '"'
    << ",\n \"encoding\": " << json_encoding(encoding) << ",\n \"cover\": ";
  write_cover_json(json, proposal.cover.dependencies, kAll);
  o << ",\n \"cover_complete\": " << json_boolean(proposal.cover.complete) << ",\n \"schemas\": ";
  json.name_lists(proposal.schemas);
  o << ",\n \"key_added\": " << json_boolean(proposal.key_added) << ",\n \"lost\": ";
  write_lost_json(json, analysis, kAll);
  // Nothing is written between these calls, so each helper has to bring its own leading comma.
  write_lossless_json(json, analysis.lossless);
  write_forms_json(json, analysis);
  o << "}\n";
  return o.flush();
}

}  // namespace fdpreserve::formats
