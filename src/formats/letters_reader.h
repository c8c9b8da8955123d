// Reading exercise sheets' notation, where every letter is one attribute:
//
//   R(ABCDE)                 the relation, when a named decomposition follows
//   ρ = {ABC, CDE}           the decomposition
//   F = {AB -> C, C → DE}    the dependencies
//
// Attributes: a letter (A-Z, a-z; A and a differ) followed by any digits is
// one attribute, so ABC is A, B, C and A1B2 is A1, B2.
//
// Sub-schemas: bare (ABC), in braces or parentheses ({ABC}, (ABC)), or named (R1(ABC),
// R1(A, B, C), R1 = ABC, R1 = (A, B, C)). Several share a line between braces or separated by
// ',' or ';': {ABC, CDE}, {AB; BC}, ABC, CDE, R1(AB), R2(BC), ρ = {ABC, CDE},
// R1 = ABC; R2 = CD, R1 = ABC, R2 = {C, D}. On a line with several NAME = items every
// item is named, so that R1 = A, B, C; R2 = CD is an error rather than four sub-schemas.
// Inside parentheses and inner braces commas and blanks between attributes
// are ignored ({{A, B}, {B, C}}); in a bare sub-schema a blank is an error
// (is ABC CDE one sub-schema or two?). A list of single attributes is one
// sub-schema written as a set: {A, B, C}, R = {A, B, C}, R = A, B, C. A name
// (ρ, d, R1, Felbontás) is any run of letters, digits, '_' and non-ASCII
// characters before '=' or '('.
//
// Dependencies: AB -> C, AB → C, A,B -> C D: commas and blanks inside a side
// are ignored. Several on a line are separated by ';' or ','; a ',' separates
// only when it is the one comma between a right side and the next left side,
// so A -> B, C -> D is two dependencies and A -> B, C, D -> E is an error
// (write ';'). Bare, or in F = { ... } or { ... }, which may span lines (a
// line end separates there as ';' does). Multivalued ones, when the caller
// asks for them: AB ->> C, AB ↠ C, among the others and read as they are.
//
// A line with an arrow holds dependencies, any other line sub-schemas; the
// dependencies stand before or after the sub-schemas of the decomposition,
// not between them (a line without an arrow after dependencies that follow
// sub-schemas is an error, as it most likely lost its arrow), and empty lines
// mean nothing. The relation: when one line
// holds the decomposition under a name (ρ = {...}, d = {...}), a single
// sub-schema on a line before it (R(ABCDE), R = ABCDE, R = {A, B, C, D, E})
// declares the relation instead. Without such a line, a first line that
// names one sub-schema holding every attribute of the other lines' (R(ABCDE)
// before R1(ABC) and R2(CDE)) declares it too: a decomposition that keeps the whole
// relation as a sub-schema would ask nothing. A declared relation's
// attributes must be those of the sub-schemas. Empty braces (F = {}) hold
// nothing. A UTF-8 byte order mark at the start is passed over.
//
// Anything else is an error with its line and column (1-based, counted in
// characters) and what was expected; nothing is guessed. The reader does no
// I/O: text in, values or an error out.
#ifndef FDPRESERVE_FORMATS_LETTERS_READER_H_
#define FDPRESERVE_FORMATS_LETTERS_READER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/dependency_kinds.h"
#include "formats/language.h"
#include "model/types.h"

namespace fdpreserve::formats {
using namespace core;

struct LettersInput {
  core::Decomposition decomposition;  // at least one sub-schema, each in the order written
  DependencySet dependencies;         // in the order written, no side empty
  // Per dependency, the 1-based line where it begins.
  std::vector<std::size_t> dependency_lines;
  // Read only when asked for: X ->> Y or X ↠ Y, as the functional ones.
  MultivaluedSet multivalued;
  std::vector<std::size_t> multivalued_lines;
  AttributeList relation;  // the declared relation as written; empty when none is
};

enum class LettersProblem : std::uint8_t {
  unexpected_character,       // `found`: a character no notation uses
  not_an_arrow,               // `found`: =>, ⇒ or a lone '-'
  expected_attribute,         // `found`: what stands where a letter should
  expected_left_side,         // an arrow with nothing before it
  expected_right_side,        // an arrow with nothing after it
  no_arrow,                   // `found`: attributes between dependencies that belong to none
  expected_separator,         // two dependencies with no ',' or ';' between them
  ambiguous_comma,            // several commas between two dependencies
  blank_in_schema,            // ABC CDE
  expected_schema,            // `found`: what stands where a sub-schema should
  expected_schema_separator,  // `found`: what follows a sub-schema
  not_closed,                 // `found`: the '{' or '(' at the place, never closed
  not_opened,                 // `found`: a '}' or ')' with nothing to close
  expected_end,               // `found`: what follows the closing brace of a group
  no_decomposition,           // no sub-schema anywhere
  second_decomposition,       // `detail`: the line of the first named decomposition
  outside_decomposition,      // `detail`: the line of the named decomposition
  relation_has_more,          // `detail`: the relation's attributes that no sub-schema holds
  relation_lacks,             // `detail`: attributes of sub-schemas that the relation lacks
  blank_in_set,               // AB CD among sets of attributes
  expected_set,               // `found`: what stands where a set of attributes should
  expected_named_schema,      // `found`: an unnamed item on a line of named sub-schemas
  group_not_alone,            // `found`: the name of NAME = {AB, BC} among other items
  schema_after_dependencies,  // `detail`: the line where the dependencies before it begin
};

struct LettersError {
  std::size_t line = 1;
  std::size_t column = 1;
  LettersProblem problem = LettersProblem::unexpected_character;
  std::string found;   // as written; empty at the end of a line or of the text
  std::string detail;  // see LettersProblem
};

struct LettersReading {
  LettersInput input;                 // meaningful only without an error
  std::optional<LettersError> error;  // the first problem met
};

// Reads `text` (line ends LF; a caller with file bytes passes them through
// text_from_file_bytes first, as for the standard reader). With multivalued
// dependencies, "->>" and "↠" are their arrows, anywhere "->" and "→" may
// stand (AB ->> C; F = {A -> B, B ↠ CD}); otherwise they are what they were
// before: a '>' or a character no notation uses, and a name's character.
LettersReading read_letters(std::string_view text,
                            DependencyKinds kinds = DependencyKinds::functional);

// Sets of attributes written as students write keys, read as a line of
// sub-schemas without a name: AB, CD; {A,B}, {C,D}; {AB, CD}; (A,B) (C,D);
// AB; CD. Braces around single attributes make one set: {A, B} is {A, B}.
// Empty text gives no set. On a problem, `error` is set and no set is given.
std::vector<AttributeList> read_attribute_sets(std::string_view text,
                                               std::optional<LettersError>& error);

// "line 3, column 7: expected ..." in `language`, UTF-8, no line end.
std::string letters_error_message(const LettersError& error, Language language);

// The input in the programs' own format, which the standard reader reads
// back as the same decomposition and dependencies: one line per sub-schema,
// names joined by ","; an empty line; one line per dependency, "A,B->C",
// then one per multivalued one, "A,B->>C".
// Lines end in "\n".
std::string standard_text(const LettersInput& input);

// The input written as a sheet, which read_letters() reads back as it is:
//   R(ABCDE)              when `relation` is not empty
//   ρ = {ABC, CDE}
//   F = {AB → C, C → DE}    multivalued ones after the others: C ↠ DE
// Lines end in "\n". Nothing when a name is not a letter with digits after
// it, or there is no sub-schema.
std::optional<std::string> letters_text(const LettersInput& input);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_LETTERS_READER_H_
