// libFuzzer target: arbitrary text through the reader of exercise sheets'
// notation, checking what it promises:
//
// - an error has a line within the text and a column from 1, and its
//   message can be written in both languages;
// - a reading has at least one sub-schema, no empty side, every attribute a
//   letter with digits after it, one line per dependency, never falling and
//   within the text;
// - its standard text reads back, by the standard reader, as the same
//   sub-schemas and dependencies.
//
// A violation aborts, so libFuzzer keeps the input as a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/letters_reader.h"
#include "formats/reader.h"

using namespace fdpreserve::formats;

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool is_attribute(const Attribute& name) {
  if (name.empty()) return false;
  const char first = name.front();
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
  return std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool are_attributes(const AttributeList& names) {
  return !names.empty() && std::all_of(names.begin(), names.end(), is_attribute);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t lines =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  const LettersReading reading = read_letters(text);
  if (reading.error) {
    check(reading.error->line >= 1 && reading.error->line <= lines);
    check(reading.error->column >= 1);
    check(!letters_error_message(*reading.error, Language::en).empty());
    check(!letters_error_message(*reading.error, Language::hu).empty());
    return 0;
  }
  const LettersInput& input = reading.input;
  check(!input.decomposition.empty());
  check(std::all_of(input.decomposition.begin(), input.decomposition.end(), are_attributes));
  check(input.dependency_lines.size() == input.dependencies.size());
  for (std::size_t d = 0; d < input.dependencies.size(); ++d) {
    check(are_attributes(input.dependencies[d].lhs) && are_attributes(input.dependencies[d].rhs));
    check(input.dependency_lines[d] >= 1 && input.dependency_lines[d] <= lines);
    check(d == 0 || input.dependency_lines[d - 1] <= input.dependency_lines[d]);
  }
  check(input.relation.empty() || are_attributes(input.relation));
  Decomposition decomposition;
  DependencySet dependencies;
  parse_input(standard_text(input), decomposition, dependencies);
  check(decomposition == input.decomposition);
  check(dependencies == input.dependencies);
  return 0;
}
