// Reading the input file: the decomposition section, one sub-schema per line
// with names separated by commas, then one empty line, then the dependency
// section, one "lhs->rhs" line per functional dependency (and, when asked
// for, "lhs->>rhs" or "lhs ↠ rhs" per multivalued one). Every content yields
// some decomposition and some dependency set; there are no syntax errors.
#ifndef FDPRESERVE_FORMATS_READER_H_
#define FDPRESERVE_FORMATS_READER_H_

#include <string>
#include <string_view>
#include <vector>

#include "analysis/closure/stop_request.h"
#include "formats/dependency_kinds.h"
#include "model/interned.h"
#include "model/types.h"

namespace fdpreserve::formats {
using namespace core;

// Reads the file at `path` (handed to the C library unchanged) whole into
// `bytes`. False when it cannot be opened or read (a directory, say), with
// errno telling why.
bool read_file(const std::string& path, std::string& bytes);

// Turns file bytes into text as a text-mode read does: a carriage return
// directly before a line feed is dropped and a byte 0x1A ends the text.
void text_from_file_bytes(std::string& bytes);

// Parses `text` (already through text_from_file_bytes); with `note_lines`,
// notes the line of each dependency too. Empty text yields no sub-schema and
// no dependency. `stop` is polled every few thousand lines. With multivalued
// dependencies, "lhs->>rhs" (the left side ends at "->>" and no third '>'
// follows) and "lhs ↠ rhs" (no '-' or '>' before the first "↠") go to the
// multivalued lists, their sides split as a functional one's.
InternedInput parse_input(std::string_view text, bool note_lines = false, StopFlag stop = nullptr,
                          DependencyKinds kinds = DependencyKinds::functional);

// The same, appending to the containers in file order.
void parse_input(std::string_view text, core::Decomposition& decomposition,
                 DependencySet& dependencies);

// The names of one schema line as the reader splits it, blanks removed:
// views into `line`.
std::vector<std::string_view> split_schema_line(std::string_view line);

// The names of the two sides of one dependency line as the reader splits
// them, blanks removed, appended as views into `line`.
void split_dependency_line(std::string_view line, std::vector<std::string_view>& lhs,
                           std::vector<std::string_view>& rhs);

// The arrow of a multivalued dependency besides "->>".
inline constexpr std::string_view kMultivaluedArrow = "\xE2\x86\xA0";  // ↠

// When `line` holds a multivalued dependency as the reader reads one (see
// parse_input), appends the names of its sides as views into `line`, blanks
// removed, and gives true; otherwise gives false and appends nothing.
bool split_multivalued_line(std::string_view line, std::vector<std::string_view>& lhs,
                            std::vector<std::string_view>& rhs);

// Removes blanks (space, tab, line feed) from the end, then from the front.
void trim_blanks(std::string& text);

// lhs -> rhs with `pending` 0.
FunctionalDependency make_dependency(AttributeList lhs, AttributeList rhs);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_READER_H_
