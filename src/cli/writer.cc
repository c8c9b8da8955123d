#include "cli/writer.h"

#include <span>

namespace {

bool put(std::FILE* out, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

bool end_line(std::FILE* out) {
  return std::fputc('\n', out) != EOF && std::fflush(out) == 0;
}

// The names joined by ",", and `after` behind the last one; nothing at all for
// an empty list.
bool put_names(std::FILE* out, const InternedInput& input, std::span<const AttributeId> ids,
               std::string_view after) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!put(out, input.name(ids[i]))) return false;
    if (i + 1 < ids.size() && std::fputc(',', out) == EOF) return false;
  }
  return ids.empty() || put(out, after);
}

}  // namespace

bool write_result_to(std::FILE* out, bool verdict, const InternedInput& input) {
  for (std::size_t i = 0; i < input.schemas.size(); ++i) {
    std::span<const AttributeId> schema = input.schemas[i];
    if (!put_names(out, input, schema, "") || (!schema.empty() && !end_line(out))) return false;
  }
  if (!end_line(out)) return false;
  for (std::size_t i = 0; i < input.dependency_count(); ++i) {
    if (!put_names(out, input, input.lhs[i], "->") || !put_names(out, input, input.rhs[i], "") ||
        (!input.rhs[i].empty() && !end_line(out))) {
      return false;
    }
  }
  if (!end_line(out)) return false;
  return put(out, verdict ? kPreservingWord : kNotPreservingWord) && end_line(out);
}

bool write_result_to(std::FILE* out, bool verdict, const Decomposition& decomposition,
                     const DependencySet& dependencies) {
  return write_result_to(out, verdict, intern(decomposition, dependencies));
}

bool write_result(const std::string& path, bool verdict, const InternedInput& input) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  bool written = out != nullptr && write_result_to(out, verdict, input);
  // fclose reports the error of a last write that only the close brings out.
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fputs("Az output file nem hozhato letre.\n", stdout);
    std::fflush(stdout);
  }
  return written;
}
