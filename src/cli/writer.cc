#include "cli/writer.h"

namespace {

bool put(std::FILE* out, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

bool end_line(std::FILE* out) {
  return std::fputc('\n', out) != EOF && std::fflush(out) == 0;
}

// The names joined by ",", and `after` behind the last one; nothing at all for
// an empty list.
bool put_names(std::FILE* out, const AttributeList& names, std::string_view after) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!put(out, names[i])) return false;
    if (i + 1 < names.size() && !put(out, ",")) return false;
  }
  return names.empty() || put(out, after);
}

}  // namespace

bool write_result_to(std::FILE* out, bool verdict, const Decomposition& decomposition,
                     const DependencySet& dependencies) {
  for (const AttributeList& schema : decomposition) {
    if (!put_names(out, schema, "") || (!schema.empty() && !end_line(out))) return false;
  }
  if (!end_line(out)) return false;
  for (const FunctionalDependency& dependency : dependencies) {
    if (!put_names(out, dependency.lhs, "->") || !put_names(out, dependency.rhs, "") ||
        (!dependency.rhs.empty() && !end_line(out))) {
      return false;
    }
  }
  if (!end_line(out)) return false;
  return put(out, verdict ? kPreservingWord : kNotPreservingWord) && end_line(out);
}

bool write_result(const std::string& path, bool verdict, const Decomposition& decomposition,
                  const DependencySet& dependencies) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  bool written = out != nullptr && write_result_to(out, verdict, decomposition, dependencies);
  // fclose reports the error of a last write that only the close brings out.
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fputs("Az output file nem hozhato letre.\n", stdout);
    std::fflush(stdout);
  }
  return written;
}
