#include "formats/writer.h"

#include <span>

namespace fdpreserve::formats {
using namespace core;

namespace {

// Builds each line in memory and hands it whole, line end included, to
// `emit`, which stores it and returns false when it cannot.
template <class Emit>
class LineWriter {
 public:
  LineWriter(std::string_view line_end, Emit emit) : line_end_(line_end), emit_(emit) {}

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
    line_ += line_end_;
    bool stored = emit_(std::string_view(line_));
    line_.clear();
    return stored;
  }

 private:
  std::string_view line_end_;
  Emit emit_;
  std::string line_;
};

// The whole result, line by line; false as soon as a line cannot be stored.
template <class Emit>
bool write_lines(bool verdict, const InternedInput& input, std::string_view line_end, Emit emit) {
  LineWriter<Emit> writer(line_end, emit);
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

}  // namespace

bool write_result_to(std::ostream& out, bool verdict, const InternedInput& input) {
  // Each line is flushed at once, so that it reaches the file before the
  // next is built, at the cost of one write per line.
  // Straight to the stream's buffer: a million lines pay no sentry each.
  std::streambuf* buffer = out.good() ? out.rdbuf() : nullptr;
  if (buffer == nullptr) return false;
  return write_lines(verdict, input, "\n", [&out, buffer](std::string_view line) {
    const auto size = static_cast<std::streamsize>(line.size());
    if (buffer->sputn(line.data(), size) == size && buffer->pubsync() == 0) return true;
    out.setstate(std::ios::badbit);
    return false;
  });
}

std::string result_bytes(bool verdict, const InternedInput& input, std::string_view line_end) {
  std::string bytes;
  write_lines(verdict, input, line_end, [&bytes](std::string_view line) {
    bytes += line;
    return true;
  });
  return bytes;
}

bool write_result_to(std::ostream& out, bool verdict, const Decomposition& decomposition,
                     const DependencySet& dependencies) {
  return write_result_to(out, verdict, intern(decomposition, dependencies));
}

}  // namespace fdpreserve::formats
