// Sub-schema statements: ABC, {A, B, C}, R1(ABC), R1 = ABC; R2 = CD,
// rho = {ABC, CDE}.
#include "formats/letters_parser.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace fdpreserve::formats::letters {
using namespace core;

// Sorts a statement by its outer form and hands its tokens to the matching helper. Spans here are
// half-open, last being one past the final token, and an empty Failure means success. A named
// statement is marked as a group when its name stands for a list of sub-schemas, as in ρ = {ABC,
// CDE}, and not for one schema, as in R = {A, B, C}.
Failure Parser::schema_statement(TokenSpan span, SchemaStatement& statement) {
  auto [first, last] = span;
  statement.first = &at(first);
  // Has to come before the single-name form: R1 = ABC; R2 = CD also starts with a word and an
  // equals sign, and named_list would stop at the second equals sign.
  if (several_names(first, last)) return named_items(first, last, statement);
  if (last - first >= 2 && is(first, TokenKind::word) && is(first + 1, TokenKind::equals)) {
    statement.named = true;
    first += 2;
    if (first == last) return error_at(end_token(first), LettersProblem::expected_schema);
    // True when one pair of braces encloses all that follows the name; comparing the closing brace
    // with the end keeps out forms such as {A, B}, {C, D}.
    if (is(first, TokenKind::open_brace) && closing(first) + 1 == last) {
      if (Failure failure = items(first + 1, last - 1, statement.schemas)) return failure;
      // ρ = {AB} counts as a group of one, since a single item is not taken for a set, while R =
      // {A, B} becomes the one schema AB.
      statement.named_group = !written_as_set(statement.schemas);
      if (!statement.named_group) statement.schemas = {joined_schemas(statement.schemas)};
      return std::nullopt;
    }
    // R = (ABCD), ρ = (AB), (BC): bracketed sub-schemas.
    if (is(first, TokenKind::open_paren)) {
      if (Failure failure = items(first, last, statement.schemas)) return failure;
      // Unlike braces, parentheses around one item name a schema: R = (ABCD) is no group, but ρ =
      // (AB), (BCD) is.
      statement.named_group = statement.schemas.size() > 1;
      return std::nullopt;
    }
    return named_list(first, last, statement);
  }
  if (is(first, TokenKind::open_brace) && closing(first) + 1 == last) {
    if (Failure failure = items(first + 1, last - 1, statement.schemas)) return failure;
    if (written_as_set(statement.schemas)) statement.schemas = {joined_schemas(statement.schemas)};
    return std::nullopt;
  }
  if (Failure failure = items(first, last, statement.schemas)) return failure;
  // R1(ABC) alone is a named schema. With two or more, as in R1(AB) R2(BC), the statement is a
  // plain list, and items has already dropped the names.
  statement.named = statement.schemas.size() == 1 && is(first, TokenKind::word) &&
                    first + 1 < last && is(first + 1, TokenKind::open_paren);
  return std::nullopt;
}

// Looks for an equals sign outside brackets anywhere but in second place, where it belongs to the
// first name. R1(ABC); R2 = CD qualifies; R1(AB), R2(BC) has no equals sign and is left to items.
bool Parser::several_names(std::size_t first, std::size_t last) const {
  for (std::size_t i = first; i < last; ++i) {
    if (is(i, TokenKind::open_brace) || is(i, TokenKind::open_paren)) {
      // Jumps to the closing bracket, which the loop then steps over, so nothing inside brackets
      // is examined.
      i = closing(i);
    } else if (is(i, TokenKind::equals) && i != first + 1) {
      return true;
    }
  }
  return false;
}

Failure Parser::named_items(std::size_t first, std::size_t last, SchemaStatement& statement) {
  std::size_t i = first;
  for (;;) {
    // The name must be followed by an equals sign or a parenthesis. This refuses R1 = A, B, C; R2
    // = CD at B: after a comma a new named schema is due, so a schema written with commas needs
    // brackets here.
    if (!is(i, TokenKind::word) || i + 1 == last ||
        !(is(i + 1, TokenKind::equals) || is(i + 1, TokenKind::open_paren)))
      return error_at(at(i), LettersProblem::expected_named_schema);
    AttributeList schema;
    const std::size_t name = i;
    if (is(i + 1, TokenKind::open_paren)) {
      const std::size_t close = closing(i + 1);
      if (Failure failure = loose(i + 2, close, schema)) return failure;
      i = close + 1;
    } else if (Failure failure = assigned_schema(name, last, schema, i)) {
      return failure;
    }
    statement.schemas.push_back(std::move(schema));
    if (i == last) return std::nullopt;
    if (!is(i, TokenKind::comma) && !is(i, TokenKind::semicolon))
      return error_at(at(i), LettersProblem::expected_schema_separator);
    // A separator at the very end is accepted, and i stays below last whenever the loop goes
    // round.
    if (++i == last) return std::nullopt;
  }
}

// Reads the one schema after a name and its equals sign, and on success sets next to the token
// behind it, where named_items goes on to look for a separator.
Failure Parser::assigned_schema(std::size_t name, std::size_t last, AttributeList& schema,
                                std::size_t& next) {
  const std::size_t i = name + 2;
  if (i == last) return error_at(end_token(i), LettersProblem::expected_schema);
  if (is(i, TokenKind::word)) {
    if (Failure failure = split_attributes(at(i), schema)) return failure;
    next = i + 1;
    if (next == last || !is(next, TokenKind::word)) return std::nullopt;
    // Two words in a row have two explanations: in R1 = ABC R2 = CD a separator is missing, in R1
    // = AB CD the schema has a blank in it.
    const bool named_next =
        next + 1 < last && (is(next + 1, TokenKind::equals) || is(next + 1, TokenKind::open_paren));
    return error_at(at(next), named_next ? LettersProblem::expected_schema_separator
                                         : LettersProblem::blank_in_schema);
  }
  if (is(i, TokenKind::open_paren)) {
    next = closing(i) + 1;
    return loose(i + 1, next - 1, schema);
  }
  if (!is(i, TokenKind::open_brace)) return error_at(at(i), LettersProblem::expected_schema);
  next = closing(i) + 1;
  std::vector<AttributeList> parts;
  if (Failure failure = items(i + 1, next - 1, parts)) return failure;
  if (parts.empty()) return error_at(at(next - 1), LettersProblem::expected_attribute);
  // In a row of named schemas each name stands for one schema, so {ABC} and {A, B} pass but {AB,
  // CD}, a whole decomposition, does not.
  if (parts.size() > 1 && !written_as_set(parts))
    return error_at(at(name), LettersProblem::group_not_alone);
  schema = joined_schemas(parts);
  return std::nullopt;
}

// Tells {A, B, C}, one schema spelled as a set, from {ABC, CDE}, a list of schemas. One item of
// more than one letter is enough to make it a list: {A, BC} is two schemas.
bool Parser::written_as_set(const std::vector<AttributeList>& schemas) {
  return schemas.size() > 1 &&
         std::all_of(schemas.begin(), schemas.end(),
                     [](const AttributeList& schema) { return schema.size() == 1; });
}

// Keeps order and repeated attributes.
AttributeList Parser::joined_schemas(const std::vector<AttributeList>& schemas) {
  AttributeList all;
  for (const AttributeList& schema : schemas)
    all.insert(all.end(), schema.begin(), schema.end());
  return all;
}

// Reads what follows a name without brackets: d = AB, BC is a group, while R = A, B, C and R = A B
// C are one schema each.
Failure Parser::named_list(std::size_t first, std::size_t last, SchemaStatement& statement) {
  bool separated = false;
  for (std::size_t i = first; i < last; ++i) {
    if (is(i, TokenKind::comma) || is(i, TokenKind::semicolon)) {
      separated = true;
    } else if (!is(i, TokenKind::word)) {
      return error_at(at(i), LettersProblem::expected_attribute);
    }
  }
  // Without a separator the words go straight to side, because items would refuse the blanks in A
  // B C.
  if (separated) {
    std::vector<AttributeList> parts;
    if (Failure failure = items(first, last, parts)) return failure;
    if (!written_as_set(parts)) {
      statement.named_group = true;
      statement.schemas = std::move(parts);
      return std::nullopt;
    }
  }
  AttributeList schema;
  if (Failure failure = side(first, last, schema)) return failure;
  statement.schemas.push_back(std::move(schema));
  return std::nullopt;
}

// Reads a list of sub-schemas, each a bare word, a bracketed list or a name with parentheses,
// whose name is not kept. An empty span succeeds and adds nothing, so a caller that needs a schema
// must check for that.
Failure Parser::items(std::size_t first, std::size_t last, std::vector<AttributeList>& schemas) {
  std::size_t i = first;
  while (i < last && is(i, TokenKind::line_end))
    ++i;
  if (i == last) return std::nullopt;
  for (;;) {
    AttributeList schema;
    bool bracketed = true;
    if (is(i, TokenKind::word) && i + 1 < last && is(i + 1, TokenKind::open_paren)) {
      const std::size_t close = closing(i + 1);
      if (Failure failure = loose(i + 2, close, schema)) return failure;
      i = close + 1;
    } else if (is(i, TokenKind::open_brace) || is(i, TokenKind::open_paren)) {
      const std::size_t close = closing(i);
      if (Failure failure = loose(i + 1, close, schema)) return failure;
      i = close + 1;
    } else if (is(i, TokenKind::word)) {
      if (Failure failure = split_attributes(at(i), schema)) return failure;
      bracketed = false;
      ++i;
      if (i < last && is(i, TokenKind::word))
        return error_at(at(i), LettersProblem::blank_in_schema);
    } else {
      return error_at(at(i), LettersProblem::expected_schema);
    }
    schemas.push_back(std::move(schema));
    if (i == last) return std::nullopt;
    if (is_separator(i)) {
      while (i < last && is_separator(i) && !is(i, TokenKind::comma) &&
             !is(i, TokenKind::semicolon))
        ++i;  // line ends before a separator
      // Takes at most one comma or semicolon between items, with line ends allowed around it. In
      // AB,,BC the second comma is therefore met where an item should start and is reported there.
      if (i < last && (is(i, TokenKind::comma) || is(i, TokenKind::semicolon))) ++i;
      while (i < last && is(i, TokenKind::line_end))
        ++i;
      if (i == last) return std::nullopt;
      continue;
    }
    const bool next_bracketed =
        is(i, TokenKind::open_brace) || is(i, TokenKind::open_paren) ||
        (is(i, TokenKind::word) && i + 1 < last && is(i + 1, TokenKind::open_paren));
    // Brackets mark where a schema ends, so two bracketed items may stand side by side, as in {A,
    // B} {C, D}; R1(AB) CD still needs a separator.
    if (!(bracketed && next_bracketed))
      return error_at(at(i), LettersProblem::expected_schema_separator);
  }
}

// Reads the inside of a bracket pair as one schema, with commas, blanks or line ends between
// names, so (A, B) and (B C) both work; a semicolon is refused.
Failure Parser::loose(std::size_t first, std::size_t last, AttributeList& schema) const {
  for (std::size_t i = first; i < last; ++i) {
    if (!is(i, TokenKind::word) && !is(i, TokenKind::comma) && !is(i, TokenKind::line_end))
      return error_at(at(i), LettersProblem::expected_attribute);
  }
  if (Failure failure = side(first, last, schema)) return failure;
  // Here last is the index of the closing bracket, so R1() is reported at its closing parenthesis.
  if (schema.empty()) return error_at(end_token(last), LettersProblem::expected_attribute);
  return std::nullopt;
}

}  // namespace fdpreserve::formats::letters
