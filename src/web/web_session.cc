#include "web/web_session.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "analysis/preservation.h"
#include "cli/explain_json.h"
#include "cli/reader.h"
#include "cli/writer.h"

namespace {

// Names attribute_count/attributes in the summary up to this many.
constexpr std::size_t kNamedAttributes = 16;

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

// The input with the same names and sub-schemas and only the dependencies
// [begin, end), their file lines kept.
InternedInput with_dependencies(const InternedInput& input, std::size_t begin, std::size_t end) {
  InternedInput part;
  part.name_bytes = input.name_bytes;
  part.name_ends = input.name_ends;
  part.schemas = input.schemas;
  for (std::size_t d = begin; d < end; ++d) {
    part.lhs.add_list(input.lhs[d]);
    part.rhs.add_list(input.rhs[d]);
    if (d < input.dependency_lines.size())
      part.dependency_lines.push_back(input.dependency_lines[d]);
  }
  return part;
}

}  // namespace

std::string WebSession::analyse(std::string bytes) {
  explanation_.reset();
  text_from_file_bytes(bytes);
  encoding_ = detect_encoding(bytes);
  input_ = parse_input(bytes, /*note_lines=*/true);
  bytes = std::string();  // the names live on in `input_`
  verdict_ = is_dependency_preserving(input_);
  Explanation verdict_only;
  verdict_only.preserving = verdict_;
  return explanation_json(with_dependencies(input_, 0, 0), verdict_only, encoding_);
}

std::string WebSession::explain(bool derived_steps) {
  explanation_ = explain_preservation(input_, derived_steps);
  std::size_t trivial = 0;
  std::size_t local = 0;
  std::size_t derived = 0;
  std::size_t lost = 0;
  for (const DependencyExplanation& e : explanation_->dependencies) {
    switch (e.status) {
      case DependencyStatus::trivial:
        ++trivial;
        break;
      case DependencyStatus::local:
        ++local;
        break;
      case DependencyStatus::derived:
        ++derived;
        break;
      case DependencyStatus::lost:
        ++lost;
        break;
    }
  }
  const std::optional<std::size_t>& first_lost = explanation_->first_lost;
  std::string json =
      "{\"trivial\": " + std::to_string(trivial) + ", \"local\": " + std::to_string(local) +
      ", \"derived\": " + std::to_string(derived) + ", \"lost\": " + std::to_string(lost) +
      ", \"first_lost\": " + (first_lost ? std::to_string(*first_lost) : "null") +
      ", \"derived_steps\": " + (derived_steps ? "true" : "false") +
      ", \"attribute_count\": " + std::to_string(input_.attribute_count()) + ", \"attributes\": ";
  if (input_.attribute_count() > kNamedAttributes) {
    json += "null";
  } else {
    json += '[';
    for (AttributeId id = 0; id < input_.attribute_count(); ++id) {
      if (id > 0) json += ',';
      json += json_string(to_utf8(input_.name(id), encoding_));
    }
    json += ']';
  }
  return json + "}";
}

std::string WebSession::explanation_page(std::size_t start, std::size_t count) const {
  const Explanation& whole = explanation_.value();
  std::size_t begin = std::min(start, whole.dependencies.size());
  std::size_t end = begin + std::min(count, whole.dependencies.size() - begin);
  Explanation part;
  part.preserving = whole.preserving;
  for (std::size_t d = begin; d < end; ++d) {
    DependencyExplanation e = whole.dependencies[d];
    // The page's own derivations, numbered anew.
    if (e.derivation != kNoDerivation) {
      part.derivations.push_back(whole.derivations[e.derivation]);
      e.derivation = static_cast<std::uint32_t>(part.derivations.size() - 1);
    }
    part.dependencies.push_back(e);
  }
  if (whole.first_lost && *whole.first_lost >= begin && *whole.first_lost < end)
    part.first_lost = *whole.first_lost - begin;
  part.repair = whole.repair;
  part.repair_preserves = whole.repair_preserves;
  return explanation_json(with_dependencies(input_, begin, end), part, encoding_);
}

std::string WebSession::result_file(bool crlf) const {
  return result_bytes(verdict_, input_, crlf ? "\r\n" : "\n");
}

std::string WebSession::display_text(std::string bytes) {
  text_from_file_bytes(bytes);
  return to_utf8(bytes, detect_encoding(bytes));
}
