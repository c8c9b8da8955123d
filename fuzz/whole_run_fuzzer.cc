// libFuzzer target: one whole run of the tool on arbitrary file bytes, with
// memory in place of files. The bytes go through text_from_file_bytes,
// parse_input, is_dependency_preserving and write_result_to (into a string
// stream), and every step is checked against what it promises:
//
// - names: none begins or ends with a blank (space, tab, line feed) or holds a
//   line feed; schema and right-side names hold no ','; left-side names hold
//   none of ',', '-', '>';
// - `pending` is 0 in every dependency, after parsing and after the verdict;
// - parsing the same text again gives equal containers, and parsing into
//   containers that already hold something only appends;
// - a second verdict, on copies of the containers, equals the first, and the
//   first leaves the containers as they were;
// - the written bytes, for either verdict, equal those of the plain formatter
//   below, which builds the result text from the containers on its own.
//
// A violation aborts, so libFuzzer keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "analysis/preservation/preservation.h"
#include "formats/reader.h"
#include "formats/writer.h"

using namespace fdpreserve::core;
using namespace fdpreserve::formats;

namespace {

// The verdict costs polynomial time in the input size; longer inputs find no
// more reader paths and only slow the search down. run.sh passes the same
// bound as -max_len; this guard covers inputs handed over by other means.
constexpr std::size_t kMaxInputBytes = 4096;

// The verdict words in code page 1250, spelt out here rather than taken from
// writer.h so that a changed constant shows up as a mismatch.
constexpr std::string_view kYes = "f\xFCgg\xF5s\xE9g\xF5rz\xF5";
constexpr std::string_view kNo = "nem f\xFCgg\xF5s\xE9g\xF5rz\xF5";

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "whole_run_fuzzer: %s\n", what);
  std::abort();
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// `forbidden` lists the separators that cannot survive in a name of this kind.
void check_names(const AttributeList& names, std::string_view forbidden) {
  for (const Attribute& name : names) {
    if (!name.empty()) {
      check(!is_blank(name.front()), "a name begins with a blank");
      check(!is_blank(name.back()), "a name ends with a blank");
    }
    check(name.find('\n') == Attribute::npos, "a name holds a line feed");
    check(name.find_first_of(forbidden) == Attribute::npos, "a name holds a separator");
  }
}

void check_parsed(const Decomposition& decomposition, const DependencySet& dependencies) {
  for (const AttributeList& schema : decomposition)
    check_names(schema, ",");
  for (const FunctionalDependency& dependency : dependencies) {
    check_names(dependency.lhs, ",->");
    check_names(dependency.rhs, ",");
    check(dependency.pending == 0, "a dependency has pending != 0");
  }
}

void append_joined(std::string& out, const AttributeList& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ',';
    out += names[i];
  }
}

// The result file's bytes: each non-empty schema and "\n"; "\n"; each
// dependency as lhs and "->" (when lhs is non-empty), rhs and "\n" (when rhs is
// non-empty); "\n"; the verdict word and "\n".
std::string expected_result(bool verdict, const Decomposition& decomposition,
                            const DependencySet& dependencies) {
  std::string out;
  for (const AttributeList& schema : decomposition) {
    if (schema.empty()) continue;
    append_joined(out, schema);
    out += '\n';
  }
  out += '\n';
  for (const FunctionalDependency& dependency : dependencies) {
    if (!dependency.lhs.empty()) {
      append_joined(out, dependency.lhs);
      out += "->";
    }
    if (!dependency.rhs.empty()) {
      append_joined(out, dependency.rhs);
      out += '\n';
    }
  }
  out += '\n';
  out += verdict ? kYes : kNo;
  out += '\n';
  return out;
}

std::string written_result(bool verdict, const Decomposition& decomposition,
                           const DependencySet& dependencies) {
  std::ostringstream out;
  bool written = write_result_to(out, verdict, decomposition, dependencies);
  check(written, "write_result_to reported a failed write");
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInputBytes) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text_from_file_bytes(text);
  check(text.size() <= size, "text_from_file_bytes made the text longer");
  check(text.find('\x1A') == std::string::npos, "0x1A left in the text");

  Decomposition decomposition;
  DependencySet dependencies;
  parse_input(text, decomposition, dependencies);
  check_parsed(decomposition, dependencies);

  Decomposition decomposition_again;
  DependencySet dependencies_again;
  parse_input(text, decomposition_again, dependencies_again);
  check(decomposition_again == decomposition && dependencies_again == dependencies,
        "a second parse of the same text differs");

  // Parsing appends: a second parse into the filled containers doubles them.
  parse_input(text, decomposition_again, dependencies_again);
  check(decomposition_again.size() == 2 * decomposition.size() &&
            dependencies_again.size() == 2 * dependencies.size(),
        "parsing into filled containers did not append");
  for (std::size_t i = 0; i < decomposition.size(); ++i) {
    check(decomposition_again[i] == decomposition[i] &&
              decomposition_again[decomposition.size() + i] == decomposition[i],
          "parsing into filled containers changed a schema");
  }
  for (std::size_t i = 0; i < dependencies.size(); ++i) {
    check(dependencies_again[i] == dependencies[i] &&
              dependencies_again[dependencies.size() + i] == dependencies[i],
          "parsing into filled containers changed a dependency");
  }

  const Decomposition decomposition_copy = decomposition;
  const DependencySet dependencies_copy = dependencies;
  bool verdict = is_dependency_preserving(decomposition, dependencies);
  check(decomposition == decomposition_copy && dependencies == dependencies_copy,
        "the verdict changed its input");
  check(is_dependency_preserving(decomposition_copy, dependencies_copy) == verdict,
        "a second verdict, on copies, differs");
  check_parsed(decomposition, dependencies);

  for (bool word : {true, false}) {
    check(written_result(word, decomposition, dependencies) ==
              expected_result(word, decomposition, dependencies),
          "the written result differs from the expected bytes");
  }
  return 0;
}
