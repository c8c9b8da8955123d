// Pieces of the JSON document that fdpreserve-explain writes: names decoded
// to UTF-8 and escaped, lists of them, through one buffered output.
#ifndef FDPRESERVE_FORMATS_JSON_WRITER_H_
#define FDPRESERVE_FORMATS_JSON_WRITER_H_

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/output.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

// `text` (UTF-8) as a JSON string, quotes included: quotes, backslashes and
// control bytes escaped.
std::string json_string(std::string_view text);

inline const char* json_boolean(bool value) {
  return value ? "true" : "false";
}

// The value of a document's "encoding", quotes included.
inline const char* json_encoding(NameEncoding encoding) {
  return encoding == NameEncoding::utf8 ? "\"utf-8\"" : "\"cp1250\"";
}

class JsonWriter {
 public:
  JsonWriter(std::ostream& out, const InternedInput& input, NameEncoding encoding)
      : out_(out), input_(input), encoding_(encoding), slot_(input.attribute_count(), kNone) {}

  // ["name", ...]
  void names(std::span<const AttributeId> ids) {
    out_ << '[';
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i > 0) out_ << ',';
      out_ << name(ids[i]);
    }
    out_ << ']';
  }

  // [[...], ...], one list of names per element.
  template <class Lists>
  void name_lists(const Lists& lists) {
    out_ << '[';
    for (std::size_t i = 0; i < lists.size(); ++i) {
      if (i > 0) out_ << ", ";
      names(lists[i]);
    }
    out_ << ']';
  }

  // "line": N (null when the input's lines were not noted), "lhs": [...],
  // "rhs": [...]: the members that place dependency `d` of the input.
  void dependency_members(std::size_t d) {
    out_ << "\"line\": ";
    if (d < input_.dependency_lines.size()) {
      out_ << input_.dependency_lines[d];
    } else {
      out_ << "null";
    }
    out_ << ", \"lhs\": ";
    names(input_.lhs[d]);
    out_ << ", \"rhs\": ";
    names(input_.rhs[d]);
  }

  // "line": N or null, "lhs": [...], "rhs": [...], "kind": "mvd": the members
  // of multivalued dependency `m` of the input.
  void multivalued_members(std::size_t m) {
    out_ << "\"line\": ";
    if (m < input_.mvd_lines.size()) {
      out_ << input_.mvd_lines[m];
    } else {
      out_ << "null";
    }
    out_ << ", \"lhs\": ";
    names(input_.mvd_lhs[m]);
    out_ << ", \"rhs\": ";
    names(input_.mvd_rhs[m]);
    out_ << ", \"kind\": \"mvd\"";
  }

  // Whether the input has multivalued dependencies: only then do its
  // dependencies and violations say their kind, so that a document of
  // functional dependencies alone keeps its bytes.
  bool multivalued() const { return input_.mvd_lhs.size() > 0; }

  Output& out() { return out_; }

 private:
  static constexpr std::uint32_t kNone = 0xffffffffU;

  // Each name is decoded and escaped once, when it is first written: a part
  // of a long list names few of the attributes.
  std::string_view name(AttributeId id) {
    if (slot_[id] == kNone) {
      slot_[id] = static_cast<std::uint32_t>(names_.size());
      names_.push_back(json_string(to_utf8(input_.name(id), encoding_)));
    }
    return names_[slot_[id]];
  }

  Output out_;
  const InternedInput& input_;
  const NameEncoding encoding_;
  std::vector<std::uint32_t> slot_;  // per attribute: its place in names_, or kNone
  std::vector<std::string> names_;
};

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_JSON_WRITER_H_
