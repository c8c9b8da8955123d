// The names a decomposition built from names may hold: those that the
// programs' input format writes so that they read back as they are. A
// proposal's text writes the sub-schemas as names joined by "," and the
// dependencies as "lhs->rhs"; the reader (cli/reader.h) splits lines at line
// feeds, names at commas, trims blanks from both ends of a name, drops a
// carriage return before a line feed, ends the text at a byte 0x1A, ends a
// left-side name at '-' or '>', and passes over '-' and '>' (with commas and
// spaces) at the start of the right side.
#ifndef FDPRESERVE_API_WRITTEN_NAMES_H_
#define FDPRESERVE_API_WRITTEN_NAMES_H_

#include <string_view>

namespace fdpreserve::detail {

enum class NamePlace { schema, lhs, rhs };

// Throws std::invalid_argument, naming `name` and why, when the text cannot
// hold it at `place` so that it reads back as it is: an empty name; a comma,
// line feed, carriage return or byte 0x1A anywhere; a space or tab at either
// end; '-' or '>' anywhere on a left side, or at the start of a name on a
// right side (only the first name there needs it, but the order of a set's
// names is the caller's).
void check_written_name(std::string_view name, NamePlace place);

}  // namespace fdpreserve::detail

#endif  // FDPRESERVE_API_WRITTEN_NAMES_H_
