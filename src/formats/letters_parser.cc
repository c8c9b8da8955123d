// Statements: the parser's entries, the split into statements and what
// every kind of statement uses.
#include "formats/letters_parser.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace fdpreserve::formats::letters {
using namespace core;

Failure Parser::read_sets(std::vector<AttributeList>& sets) {
  std::vector<TokenSpan> statements;
  // Called for its bracket check and for `match_`, which closing() reads. The spans are not used,
  // as a line end merely separates sets here.
  if (Failure failure = split_statements(statements)) return failure;
  std::size_t last = tokens_.size();
  while (last > 0 && is(last - 1, TokenKind::line_end))
    --last;
  Failure failure;
  // The outer braces are removed only if the first one closes at the last token. {AB, CD} is
  // unwrapped; in {A,B}, {C,D} the first brace closes early, so the text is read as a list.
  if (last > 0 && is(0, TokenKind::open_brace) && closing(0) + 1 == last) {
    failure = items(1, last - 1, sets);
    if (!failure && written_as_set(sets)) sets = {joined_schemas(sets)};
  } else {
    failure = items(0, last, sets);
  }
  // items() also serves sub-schemas and speaks of them; here the same problems are told as
  // problems of keys.
  if (failure && failure->problem == LettersProblem::blank_in_schema)
    failure->problem = LettersProblem::blank_in_set;
  if (failure && failure->problem == LettersProblem::expected_schema)
    failure->problem = LettersProblem::expected_set;
  if (failure) sets.clear();
  return failure;
}

// Dependencies go into `input` as they are read, while sub-schema statements are collected and
// judged together by assemble(). After a failure `input` may be partly filled.
Failure Parser::run(LettersInput& input) {
  std::vector<TokenSpan> statements;
  if (Failure failure = split_statements(statements)) return failure;
  std::vector<SchemaStatement> schema_statements;
  std::size_t dependency_statements = 0;
  std::size_t dependency_line = 0;  // since the last schema statement
  for (const TokenSpan& span : statements) {
    if (span.first == span.second) continue;
    const bool has_arrow = std::any_of(tokens_.begin() + static_cast<std::ptrdiff_t>(span.first),
                                       tokens_.begin() + static_cast<std::ptrdiff_t>(span.second),
                                       [](const Token& t) { return t.kind == TokenKind::arrow; });
    if (has_arrow) {
      if (Failure failure = dependency_statement(span, input)) return failure;
      ++dependency_statements;
      if (dependency_line == 0) dependency_line = at(span.first).line;
    } else {
      SchemaStatement statement;
      if (Failure failure = schema_statement(span, statement)) return failure;
      // An empty group such as F = {} is no statement. Skipping it before the exchange below keeps
      // `dependency_line` for the next sub-schema line.
      if (statement.schemas.empty()) continue;
      statement.dependencies_before = dependency_statements;
      statement.dependency_line = std::exchange(dependency_line, 0);
      schema_statements.push_back(std::move(statement));
    }
  }
  return assemble(schema_statements, input);
}

// Past the last token the place is computed from that token's text. Continuation bytes are not
// counted, so → takes one column although it is three bytes in UTF-8.
Token Parser::end_token(std::size_t last) const {
  if (last < tokens_.size()) return tokens_[last];
  if (tokens_.empty()) return Token{TokenKind::line_end, {}, 1, 1};
  const Token& back = tokens_.back();
  std::size_t column = back.column;
  for (char c : back.text) {
    if (!is_continuation(c)) ++column;
  }
  return Token{TokenKind::line_end, {}, back.line, column};
}

// Fills `match_`, so it must run before closing() is used. A line end inside a bracket does not
// end the statement, which lets a group span lines.
Failure Parser::split_statements(std::vector<TokenSpan>& statements) {
  std::vector<std::size_t> open;
  std::size_t begin = 0;
  match_.assign(tokens_.size(), 0);
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    const TokenKind kind = at(i).kind;
    if (kind == TokenKind::open_brace || kind == TokenKind::open_paren) {
      open.push_back(i);
    } else if (kind == TokenKind::close_brace || kind == TokenKind::close_paren) {
      const TokenKind opener =
          kind == TokenKind::close_brace ? TokenKind::open_brace : TokenKind::open_paren;
      if (open.empty()) return error_at(at(i), LettersProblem::not_opened);
      // In {(} the innermost open bracket is '(', so the error stands there and not at the '}'.
      if (!is(open.back(), opener)) return error_at(at(open.back()), LettersProblem::not_closed);
      match_[open.back()] = i;
      open.pop_back();
    } else if (kind == TokenKind::line_end && open.empty()) {
      statements.emplace_back(begin, i);
      begin = i + 1;
    }
  }
  if (!open.empty()) return error_at(at(open.back()), LettersProblem::not_closed);
  statements.emplace_back(begin, tokens_.size());
  return std::nullopt;
}

// Without a match the result is `open` itself.
std::size_t Parser::closing(std::size_t open) const {
  return open < match_.size() && match_[open] != 0 ? match_[open] : open;
}

// A1B2 gives A1 and B2. Attributes found before a bad character stay in the list, so callers must
// not use it after a failure.
Failure Parser::split_attributes(const Token& word, AttributeList& attributes) {
  const std::string_view text = word.text;
  std::size_t column = word.column;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_letter(text[i])) {
      // The whole character is cut out, not one byte of it, so that the message stays valid UTF-8.
      return error_at(word.line, column, LettersProblem::expected_attribute,
                      std::string(text.substr(i, character_size(text, i))));
    }
    std::size_t end = i + 1;
    while (end < text.size() && is_digit(text[end]))
      ++end;
    attributes.emplace_back(text.substr(i, end - i));
    column += end - i;
    i = end;
  }
  return std::nullopt;
}

bool Parser::is_separator(std::size_t i) const {
  return is(i, TokenKind::comma) || is(i, TokenKind::semicolon) || is(i, TokenKind::line_end);
}

// A comma is left out because it may also stand inside a side, as in A,B -> C.
bool Parser::is_hard_separator(std::size_t i) const {
  return is(i, TokenKind::semicolon) || is(i, TokenKind::line_end);
}

}  // namespace fdpreserve::formats::letters
