/*
 * Streams one analysis as a JSON object in a fixed member order, without building the document in
 * memory. The short overload hands the full dependency range to the long one, which can also write
 * a slice of a long list. Text goes through a `JsonWriter` and the `Output` it gives out, and the
 * final flush supplies the result for the caller.
 */
#include "formats/explain_json.h"

#include <cstdint>
#include <span>
#include <vector>

#include "formats/json_forms.h"
#include "formats/json_lossless.h"
#include "formats/json_writer.h"
#include "formats/output.h"

namespace fdpreserve::formats {
using namespace core;

std::string json_string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

bool write_explanation_json(std::ostream& out, const InternedInput& input, const Analysis& analysis,
                            NameEncoding encoding) {
  return write_explanation_json(out, input, analysis, encoding, 0,
                                analysis.preservation.dependencies.size());
}

// Needs begin <= end <= the number of dependencies; the range is not checked here.
bool write_explanation_json(std::ostream& out, const InternedInput& input, const Analysis& analysis,
                            NameEncoding encoding, std::size_t begin, std::size_t end,
                            bool with_lossless, StopFlag stop) {
  const Explanation& explanation = analysis.preservation;
  JsonWriter json(out, input, encoding);
  Output& o = json.out();
  o << "{\"verdict\": " << (explanation.preserving ? "\"preserving\"" : "\"not preserving\"")
    << ",\n \"encoding\": " << json_encoding(encoding) << ",\n \"schemas\": [";
  for (std::size_t s = 0; s < input.schemas.size(); ++s) {
    if (s > 0) o << ", ";
    json.names(input.schemas[s]);
  }
  o << "],\n \"dependencies\": [";
  for (std::size_t d = begin; d < end; ++d) {
    poll_stop(stop);
    const DependencyExplanation& e = explanation.dependencies[d];
    const Derivation& how = analysis.derivation_of(d);
    // Compared with `begin`, not 0, so that a later slice does not open with a comma.
    o << (d > begin ? ",\n  " : "\n  ") << '{';
    json.dependency_members(d);
    // Present only when json.multivalued() is true, so a consumer cannot count on this member.
    if (json.multivalued()) o << ", \"kind\": \"fd\"";
    o << ", \"status\": \"" << status_name(e.status) << '"';
    if (e.status == DependencyStatus::local) o << ", \"schema\": " << std::size_t{e.schema} + 1;
    if (e.status == DependencyStatus::derived || e.status == DependencyStatus::lost) {
      o << ", \"steps\": [";
      for (std::size_t s = 0; s < how.steps.size(); ++s) {
        if (s > 0) o << ", ";
        o << "{\"schema\": " << std::size_t{how.steps[s].schema} + 1 << ", \"from\": ";
        json.names(how.steps[s].from);
        o << ", \"gained\": ";
        json.names(how.steps[s].gained);
        o << '}';
      }
      o << ']';
    }
    if (e.status == DependencyStatus::lost) {
      o << ", \"reached\": ";
      json.names(how.reached);
      o << ", \"missing\": ";
      json.names(how.missing);
    }
    o << '}';
  }
  // The multivalued dependencies, which preservation leaves aside, after the
  // functional ones of the last part.
  if (end == explanation.dependencies.size()) {
    for (std::size_t m = 0; m < input.mvd_lhs.size(); ++m) {
      poll_stop(stop);
      // The first one takes a comma only if a functional dependency was written before it; with
      // begin == end there was none.
      o << (m > 0 || end > begin ? ",\n  " : "\n  ") << '{';
      json.multivalued_members(m);
      o << '}';
    }
  }
  o << "],\n \"first_lost\": ";
  // With the first lost dependency at 120, the slice [100, 150) gives 20 and [0, 100) gives null.
  if (explanation.first_lost && *explanation.first_lost >= begin && *explanation.first_lost < end) {
    o << *explanation.first_lost - begin;
  } else {
    o << "null";
  }
  o << ",\n \"repair\": [";
  for (std::size_t r = 0; r < explanation.repair.size(); ++r) {
    if (r > 0) o << ", ";
    json.names(explanation.repair[r]);
  }
  o << "],\n \"repair_preserves\": " << (explanation.repair_preserves ? "true" : "false");
  if (with_lossless) {
    // Both continue the object that is still open, and the text so far ends without a comma.
    write_lossless_json(json, analysis.lossless);
    write_forms_json(json, analysis);
  }
  o << "}\n";
  return o.flush();
}

}  // namespace fdpreserve::formats
