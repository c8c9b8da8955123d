#include "cli/writer.h"

#include <span>

namespace {

// Builds each line in memory and hands it to the stream whole, flushed at
// once, so that each completed line reaches the file before the next is
// built, at the cost of one write per line.
class LineWriter {
 public:
  explicit LineWriter(std::FILE* out) : out_(out) {}

  void add(std::string_view text) { line_ += text; }

  // The names joined by ",", and `after` behind the last one; nothing at all
  // for an empty list.
  void add_names(const InternedInput& input, std::span<const AttributeId> ids,
                 std::string_view after) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i > 0) line_ += ',';
      line_ += input.name(ids[i]);
    }
    if (!ids.empty()) line_ += after;
  }

  bool end_line() {
    line_ += '\n';
    bool written =
        std::fwrite(line_.data(), 1, line_.size(), out_) == line_.size() && std::fflush(out_) == 0;
    line_.clear();
    return written;
  }

 private:
  std::FILE* out_;
  std::string line_;
};

}  // namespace

bool write_result_to(std::FILE* out, bool verdict, const InternedInput& input) {
  LineWriter writer(out);
  for (std::size_t i = 0; i < input.schemas.size(); ++i) {
    std::span<const AttributeId> schema = input.schemas[i];
    writer.add_names(input, schema, "");
    if (!schema.empty() && !writer.end_line()) return false;
  }
  if (!writer.end_line()) return false;
  for (std::size_t i = 0; i < input.dependency_count(); ++i) {
    writer.add_names(input, input.lhs[i], "->");
    writer.add_names(input, input.rhs[i], "");
    if (!input.rhs[i].empty() && !writer.end_line()) return false;
  }
  if (!writer.end_line()) return false;
  writer.add(verdict ? kPreservingWord : kNotPreservingWord);
  return writer.end_line();
}

bool write_result_to(std::FILE* out, bool verdict, const Decomposition& decomposition,
                     const DependencySet& dependencies) {
  return write_result_to(out, verdict, intern(decomposition, dependencies));
}

bool write_result(const std::string& path, bool verdict, const InternedInput& input) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  // Lines are built whole and flushed at once anyway; without a stream buffer
  // each goes to the file in one write, with no copy in between.
  if (out != nullptr) std::setvbuf(out, nullptr, _IONBF, 0);
  bool written = out != nullptr && write_result_to(out, verdict, input);
  // fclose reports the error of a last write that only the close brings out.
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fputs("Az output file nem hozhato letre.\n", stdout);
    std::fflush(stdout);
  }
  return written;
}
