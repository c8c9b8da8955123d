// Writing the result file: the schema lines, an empty line, the dependency
// lines, an empty line and the verdict line.
//
// A schema is its names joined by ","; an empty schema writes nothing, not
// even a line end. A dependency is its lhs names joined by "," and followed by
// "->", then its rhs names joined by "," and followed by a line end; an empty
// lhs drops the arrow, an empty rhs drops the line end, so the next line goes
// on where it stopped. The verdict words are code page 1250 bytes. Lines end
// in "\n", which a text-mode stream stores as the platform's line terminator.
#ifndef FDPRESERVE_FORMATS_WRITER_H_
#define FDPRESERVE_FORMATS_WRITER_H_

#include <ostream>
#include <string>
#include <string_view>

#include "model/interned.h"
#include "model/types.h"

namespace fdpreserve::formats {
using namespace core;

// "függőségőrző" and "nem függőségőrző" in code page 1250.
inline constexpr std::string_view kPreservingWord = "f\xFCgg\xF5s\xE9g\xF5rz\xF5";
inline constexpr std::string_view kNotPreservingWord = "nem f\xFCgg\xF5s\xE9g\xF5rz\xF5";

// Writes the result to `out`, flushing after every line end so that each
// completed line reaches the file at once. False when a write or flush fails.
bool write_result_to(std::ostream& out, bool verdict, const InternedInput& input);

// The bytes that write_result_to writes, with `line_end` in place of each
// "\n" it ends a line with ("\r\n" gives what a Windows build stores). Names
// never hold a line feed, but may hold a lone carriage return, which stays.
std::string result_bytes(bool verdict, const InternedInput& input, std::string_view line_end);

// The same for the content as strings.
bool write_result_to(std::ostream& out, bool verdict, const core::Decomposition& decomposition,
                     const DependencySet& dependencies);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_WRITER_H_
