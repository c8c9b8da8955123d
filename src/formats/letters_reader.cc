#include "formats/letters_reader.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace fdpreserve::formats {
using namespace core;

namespace {

enum class TokenKind : std::uint8_t {
  word,  // letters, digits, '_' and non-ASCII characters
  arrow,
  open_brace,
  close_brace,
  open_paren,
  close_paren,
  equals,
  comma,
  semicolon,
  line_end,
};

struct Token {
  TokenKind kind = TokenKind::word;
  std::string_view text;
  std::size_t line = 1;
  std::size_t column = 1;
};

// Where reading stopped; thrown nowhere, passed up as a value.
using Failure = std::optional<LettersError>;

LettersError error_at(std::size_t line, std::size_t column, LettersProblem problem,
                      std::string found = {}, std::string detail = {}) {
  return LettersError{line, column, problem, std::move(found), std::move(detail)};
}

LettersError error_at(const Token& token, LettersProblem problem, std::string detail = {}) {
  std::string found = token.kind == TokenKind::line_end ? std::string() : std::string(token.text);
  return error_at(token.line, token.column, problem, std::move(found), std::move(detail));
}

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// The bytes of the character that starts at `at`: one, or a UTF-8 lead byte
// with the continuation bytes after it.
std::size_t character_size(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  if (static_cast<unsigned char>(text[at]) >= 0xC0U) {
    while (end < text.size() && is_continuation(text[end]))
      ++end;
  }
  return end - at;
}

constexpr std::string_view kArrow = "\xE2\x86\x92";             // →
constexpr std::string_view kMultivaluedArrow = "\xE2\x86\xA0";  // ↠
constexpr std::string_view kDoubleArrow = "\xE2\x87\x92";       // ⇒
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool is_multivalued_arrow(std::string_view arrow) {
  return arrow == "->>" || arrow == kMultivaluedArrow;
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text, DependencyKinds kinds = DependencyKinds::functional)
      : text_(text), multivalued_(kinds == DependencyKinds::with_multivalued) {}

  Failure run(std::vector<Token>& tokens) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") position_ = 3;
    while (position_ < text_.size()) {
      const std::string_view rest = text_.substr(position_);
      const char c = rest.front();
      if (c == ' ' || c == '\t') {
        advance(1);
      } else if (rest.substr(0, 2) == kNoBreakSpace) {
        advance(2);
      } else if (c == '\n') {
        tokens.push_back(Token{TokenKind::line_end, rest.substr(0, 1), line_, column_});
        ++position_;
        ++line_;
        column_ = 1;
      } else if (multivalued_ && rest.substr(0, 3) == "->>") {
        take(tokens, TokenKind::arrow, 3);
      } else if (multivalued_ && rest.substr(0, kMultivaluedArrow.size()) == kMultivaluedArrow) {
        take(tokens, TokenKind::arrow, kMultivaluedArrow.size());
      } else if (rest.substr(0, 2) == "->") {
        take(tokens, TokenKind::arrow, 2);
      } else if (rest.substr(0, kArrow.size()) == kArrow) {
        take(tokens, TokenKind::arrow, kArrow.size());
      } else if (rest.substr(0, 2) == "=>" || c == '-' ||
                 rest.substr(0, kDoubleArrow.size()) == kDoubleArrow) {
        const std::size_t size = c == '-' ? 1 : c == '=' ? 2 : kDoubleArrow.size();
        return error_at(line_, column_, LettersProblem::not_an_arrow,
                        std::string(rest.substr(0, size)));
      } else if (auto kind = punctuation(c)) {
        take(tokens, *kind, 1);
      } else if (is_word_character(rest, 0)) {
        std::size_t size = 0;
        while (size < rest.size() && is_word_character(rest, size))
          size += character_size(rest, size);
        take(tokens, TokenKind::word, size);
      } else {
        return error_at(line_, column_, LettersProblem::unexpected_character,
                        std::string(rest.substr(0, character_size(rest, 0))));
      }
    }
    return std::nullopt;
  }

 private:
  static std::optional<TokenKind> punctuation(char c) {
    switch (c) {
      case '{':
        return TokenKind::open_brace;
      case '}':
        return TokenKind::close_brace;
      case '(':
        return TokenKind::open_paren;
      case ')':
        return TokenKind::close_paren;
      case '=':
        return TokenKind::equals;
      case ',':
        return TokenKind::comma;
      case ';':
        return TokenKind::semicolon;
      default:
        return std::nullopt;
    }
  }

  // Letters, digits, '_' and non-ASCII characters other than the arrows and
  // the no-break space.
  bool is_word_character(std::string_view text, std::size_t at) const {
    const char c = text[at];
    if (is_letter(c) || is_digit(c) || c == '_') return true;
    if (static_cast<unsigned char>(c) < 0x80U) return false;
    const std::string_view here = text.substr(at);
    if (multivalued_ && here.substr(0, kMultivaluedArrow.size()) == kMultivaluedArrow) return false;
    return here.substr(0, kArrow.size()) != kArrow &&
           here.substr(0, kDoubleArrow.size()) != kDoubleArrow &&
           here.substr(0, kNoBreakSpace.size()) != kNoBreakSpace;
  }

  void advance(std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
      if (!is_continuation(text_[position_ + i])) ++column_;
    }
    position_ += bytes;
  }

  void take(std::vector<Token>& tokens, TokenKind kind, std::size_t bytes) {
    tokens.push_back(Token{kind, text_.substr(position_, bytes), line_, column_});
    advance(bytes);
  }

  std::string_view text_;
  bool multivalued_ = false;  // "->>" and "↠" are arrows
  std::size_t position_ = 0;
  std::size_t line_ = 1;
  std::size_t column_ = 1;
};

// The sub-schemas of one line (or of one group of lines between braces).
struct SchemaStatement {
  std::vector<AttributeList> schemas;
  const Token* first = nullptr;  // where the statement begins
  bool named = false;            // NAME(...), NAME = ...
  bool named_group = false;      // NAME = {...}, NAME = AB, CD: a decomposition under a name
  // Dependency statements before this one, and the line of the first of them
  // after the schema statement before this one (0 when none stands between).
  std::size_t dependencies_before = 0;
  std::size_t dependency_line = 0;
};

using TokenSpan = std::pair<std::size_t, std::size_t>;  // [first, last) into the tokens

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

  // Sets of attributes, as a line of sub-schemas is read without a name;
  // the errors speak of keys.
  Failure read_sets(std::vector<AttributeList>& sets) {
    std::vector<TokenSpan> statements;
    if (Failure failure = split_statements(statements)) return failure;
    std::size_t last = tokens_.size();
    while (last > 0 && is(last - 1, TokenKind::line_end))
      --last;
    Failure failure;
    if (last > 0 && is(0, TokenKind::open_brace) && closing(0) + 1 == last) {
      failure = items(1, last - 1, sets);
      if (!failure && written_as_set(sets)) sets = {joined_schemas(sets)};
    } else {
      failure = items(0, last, sets);
    }
    if (failure && failure->problem == LettersProblem::blank_in_schema)
      failure->problem = LettersProblem::blank_in_set;
    if (failure && failure->problem == LettersProblem::expected_schema)
      failure->problem = LettersProblem::expected_set;
    if (failure) sets.clear();
    return failure;
  }

  Failure run(LettersInput& input) {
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
        if (statement.schemas.empty()) continue;
        statement.dependencies_before = dependency_statements;
        statement.dependency_line = std::exchange(dependency_line, 0);
        schema_statements.push_back(std::move(statement));
      }
    }
    return assemble(schema_statements, input);
  }

 private:
  const Token& at(std::size_t i) const { return tokens_[i]; }
  bool is(std::size_t i, TokenKind kind) const { return tokens_[i].kind == kind; }

  // The token at `i`, or the end of the line or text after `last`.
  Token end_token(std::size_t last) const {
    if (last < tokens_.size()) return tokens_[last];
    if (tokens_.empty()) return Token{TokenKind::line_end, {}, 1, 1};
    const Token& back = tokens_.back();
    std::size_t column = back.column;
    for (char c : back.text) {
      if (!is_continuation(c)) ++column;
    }
    return Token{TokenKind::line_end, {}, back.line, column};
  }

  // Statements end at a line end outside every bracket.
  Failure split_statements(std::vector<TokenSpan>& statements) {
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

  std::size_t closing(std::size_t open) const {
    return open < match_.size() && match_[open] != 0 ? match_[open] : open;
  }

  // A word as attributes: each a letter with the digits after it.
  static Failure split_attributes(const Token& word, AttributeList& attributes) {
    const std::string_view text = word.text;
    std::size_t column = word.column;
    std::size_t i = 0;
    while (i < text.size()) {
      if (!is_letter(text[i])) {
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

  bool is_separator(std::size_t i) const {
    return is(i, TokenKind::comma) || is(i, TokenKind::semicolon) || is(i, TokenKind::line_end);
  }
  bool is_hard_separator(std::size_t i) const {
    return is(i, TokenKind::semicolon) || is(i, TokenKind::line_end);
  }

  // ---- dependencies ----

  Failure dependency_statement(TokenSpan span, LettersInput& input) {
    auto [first, last] = span;
    if (last - first >= 2 && is(first, TokenKind::word) && is(first + 1, TokenKind::equals))
      first += 2;
    if (first < last && is(first, TokenKind::open_brace)) {
      const std::size_t close = closing(first);
      if (close + 1 != last) return error_at(end_token(close + 1), LettersProblem::expected_end);
      ++first;
      --last;
    }
    for (std::size_t i = first; i < last; ++i) {
      if (!is(i, TokenKind::word) && !is(i, TokenKind::arrow) && !is_separator(i))
        return error_at(at(i), LettersProblem::expected_attribute);
    }
    std::vector<std::size_t> arrows;
    for (std::size_t i = first; i < last; ++i) {
      if (is(i, TokenKind::arrow)) arrows.push_back(i);
    }
    // Each dependency's left side begins where the separator before it ends.
    std::vector<std::size_t> begins;
    std::size_t lhs_begin = first;
    if (Failure failure = left_side_start(first, arrows.front(), lhs_begin)) return failure;
    begins.push_back(lhs_begin);
    for (std::size_t k = 1; k < arrows.size(); ++k) {
      std::size_t next = 0;
      if (Failure failure = split_between(arrows[k - 1], arrows[k], next)) return failure;
      begins.push_back(next);
    }
    for (std::size_t k = 0; k < arrows.size(); ++k) {
      const std::size_t rhs_end = k + 1 < arrows.size() ? begins[k + 1] : last;
      // A multivalued dependency is read as a functional one, then moved.
      FunctionalDependency dependency;
      if (Failure failure = side(begins[k], arrows[k], dependency.lhs)) return failure;
      if (dependency.lhs.empty())
        return error_at(at(arrows[k]), LettersProblem::expected_left_side);
      std::size_t end = rhs_end;
      if (k + 1 == arrows.size()) {
        if (Failure failure = last_right_side_end(arrows[k] + 1, last, end)) return failure;
      }
      if (Failure failure = side(arrows[k] + 1, end, dependency.rhs)) return failure;
      if (dependency.rhs.empty()) {
        return error_at(end_token(k + 1 < arrows.size() ? arrows[k + 1] : arrows[k] + 1),
                        LettersProblem::expected_right_side);
      }
      std::size_t word = begins[k];
      while (!is(word, TokenKind::word))
        ++word;
      if (is_multivalued_arrow(at(arrows[k]).text)) {
        input.multivalued.push_back(
            MultivaluedDependency{std::move(dependency.lhs), std::move(dependency.rhs)});
        input.multivalued_lines.push_back(at(word).line);
        continue;
      }
      input.dependencies.push_back(std::move(dependency));
      input.dependency_lines.push_back(at(word).line);
    }
    return std::nullopt;
  }

  // The attributes of the words in [first, last); commas and line ends
  // between them are passed over (the callers have ruled out the rest).
  static Failure side_words(const std::vector<Token>& tokens, std::size_t first, std::size_t last,
                            AttributeList& attributes) {
    for (std::size_t i = first; i < last; ++i) {
      if (tokens[i].kind != TokenKind::word) continue;
      if (Failure failure = split_attributes(tokens[i], attributes)) return failure;
    }
    return std::nullopt;
  }
  Failure side(std::size_t first, std::size_t last, AttributeList& attributes) const {
    return side_words(tokens_, first, last, attributes);
  }

  // Before the first arrow: the left side follows the last ';' or line end;
  // words before that belong to no dependency.
  Failure left_side_start(std::size_t first, std::size_t arrow, std::size_t& begin) const {
    begin = first;
    std::optional<std::size_t> first_word;
    for (std::size_t i = first; i < arrow; ++i) {
      if (is_hard_separator(i)) {
        begin = i + 1;
        if (first_word) return error_at(at(*first_word), LettersProblem::no_arrow);
      } else if (is(i, TokenKind::word) && !first_word) {
        first_word = i;
      }
    }
    return std::nullopt;
  }

  // After the last arrow: a ';' or line end may close the list; words after
  // the first one belong to no dependency. One pass: the tokens after the
  // first separator are looked at once, however many separators follow.
  Failure last_right_side_end(std::size_t first, std::size_t last, std::size_t& end) const {
    end = first;
    while (end < last && !is_hard_separator(end))
      ++end;
    for (std::size_t j = end; j < last; ++j) {
      if (is(j, TokenKind::word)) return error_at(at(j), LettersProblem::no_arrow);
    }
    return std::nullopt;
  }

  // Between two arrows stand a right side, a separator and a left side: one
  // run of ';' and line ends, or else exactly one run of commas between
  // words. Returns where the second left side begins.
  Failure split_between(std::size_t arrow, std::size_t next_arrow, std::size_t& begin) const {
    std::vector<TokenSpan> hard_runs;
    std::vector<TokenSpan> comma_runs;  // between two words
    std::optional<std::size_t> previous_word;
    std::size_t words = 0;
    for (std::size_t i = arrow + 1; i < next_arrow;) {
      if (is(i, TokenKind::word)) {
        previous_word = i;
        ++words;
        ++i;
        continue;
      }
      std::size_t run_end = i;
      bool hard = false;
      while (run_end < next_arrow && is_separator(run_end)) {
        hard = hard || is_hard_separator(run_end);
        ++run_end;
      }
      if (hard) {
        hard_runs.emplace_back(i, run_end);
      } else if (previous_word && run_end < next_arrow) {
        comma_runs.emplace_back(i, run_end);
      }
      i = run_end;
    }
    if (words == 0) return error_at(at(next_arrow), LettersProblem::expected_right_side);
    if (!hard_runs.empty()) {
      const bool right_side =
          std::any_of(tokens_.begin() + static_cast<std::ptrdiff_t>(arrow + 1),
                      tokens_.begin() + static_cast<std::ptrdiff_t>(hard_runs.front().first),
                      [](const Token& t) { return t.kind == TokenKind::word; });
      if (!right_side)
        return error_at(at(hard_runs.front().first), LettersProblem::expected_right_side);
      for (std::size_t i = hard_runs.front().second; i < hard_runs.back().first; ++i) {
        if (is(i, TokenKind::word)) return error_at(at(i), LettersProblem::no_arrow);
      }
      begin = hard_runs.back().second;
      return std::nullopt;
    }
    if (comma_runs.size() > 1)
      return error_at(at(comma_runs[1].first), LettersProblem::ambiguous_comma);
    if (comma_runs.empty()) {
      // The second word of the segment, or the next arrow.
      std::size_t second = next_arrow;
      std::size_t seen = 0;
      for (std::size_t i = arrow + 1; i < next_arrow; ++i) {
        if (is(i, TokenKind::word) && ++seen == 2) {
          second = i;
          break;
        }
      }
      return error_at(at(second), LettersProblem::expected_separator);
    }
    begin = comma_runs.front().second;
    return std::nullopt;
  }

  // ---- sub-schemas ----

  Failure schema_statement(TokenSpan span, SchemaStatement& statement) {
    auto [first, last] = span;
    statement.first = &at(first);
    if (several_names(first, last)) return named_items(first, last, statement);
    if (last - first >= 2 && is(first, TokenKind::word) && is(first + 1, TokenKind::equals)) {
      statement.named = true;
      first += 2;
      if (first == last) return error_at(end_token(first), LettersProblem::expected_schema);
      if (is(first, TokenKind::open_brace) && closing(first) + 1 == last) {
        if (Failure failure = items(first + 1, last - 1, statement.schemas)) return failure;
        statement.named_group = !written_as_set(statement.schemas);
        if (!statement.named_group) statement.schemas = {joined_schemas(statement.schemas)};
        return std::nullopt;
      }
      // R = (ABCD), ρ = (AB), (BC): bracketed sub-schemas.
      if (is(first, TokenKind::open_paren)) {
        if (Failure failure = items(first, last, statement.schemas)) return failure;
        statement.named_group = statement.schemas.size() > 1;
        return std::nullopt;
      }
      return named_list(first, last, statement);
    }
    if (is(first, TokenKind::open_brace) && closing(first) + 1 == last) {
      if (Failure failure = items(first + 1, last - 1, statement.schemas)) return failure;
      if (written_as_set(statement.schemas))
        statement.schemas = {joined_schemas(statement.schemas)};
      return std::nullopt;
    }
    if (Failure failure = items(first, last, statement.schemas)) return failure;
    statement.named = statement.schemas.size() == 1 && is(first, TokenKind::word) &&
                      first + 1 < last && is(first + 1, TokenKind::open_paren);
    return std::nullopt;
  }

  // Whether the statement names several sub-schemas with '=' (R1 = ABC;
  // R2 = CD), or one that does not begin it (R1(ABC), R2 = CD): an '='
  // outside brackets other than the second token.
  bool several_names(std::size_t first, std::size_t last) const {
    for (std::size_t i = first; i < last; ++i) {
      if (is(i, TokenKind::open_brace) || is(i, TokenKind::open_paren)) {
        i = closing(i);
      } else if (is(i, TokenKind::equals) && i != first + 1) {
        return true;
      }
    }
    return false;
  }

  // Named sub-schemas separated by ',' or ';': NAME = ABC, NAME = (A, B, C),
  // NAME = {A, B, C}, NAME(ABC). A separator at the end closes the list.
  Failure named_items(std::size_t first, std::size_t last, SchemaStatement& statement) {
    std::size_t i = first;
    for (;;) {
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
      if (++i == last) return std::nullopt;
    }
  }

  // The sub-schema of NAME = ... at `name` within a list: ABC, (A, B, C) or
  // {A, B, C}; `next` is set after it. A decomposition under a name
  // (NAME = {AB, BC}) stands on a line of its own.
  Failure assigned_schema(std::size_t name, std::size_t last, AttributeList& schema,
                          std::size_t& next) {
    const std::size_t i = name + 2;
    if (i == last) return error_at(end_token(i), LettersProblem::expected_schema);
    if (is(i, TokenKind::word)) {
      if (Failure failure = split_attributes(at(i), schema)) return failure;
      next = i + 1;
      if (next == last || !is(next, TokenKind::word)) return std::nullopt;
      const bool named_next = next + 1 < last && (is(next + 1, TokenKind::equals) ||
                                                  is(next + 1, TokenKind::open_paren));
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
    if (parts.size() > 1 && !written_as_set(parts))
      return error_at(at(name), LettersProblem::group_not_alone);
    schema = joined_schemas(parts);
    return std::nullopt;
  }

  // {A, B, C}, R = A, B, C: several sub-schemas of one attribute each are
  // one sub-schema (or the relation) written as a set.
  static bool written_as_set(const std::vector<AttributeList>& schemas) {
    return schemas.size() > 1 &&
           std::all_of(schemas.begin(), schemas.end(),
                       [](const AttributeList& schema) { return schema.size() == 1; });
  }

  static AttributeList joined_schemas(const std::vector<AttributeList>& schemas) {
    AttributeList all;
    for (const AttributeList& schema : schemas)
      all.insert(all.end(), schema.begin(), schema.end());
    return all;
  }

  // NAME = A, B, C is one sub-schema written as a set; NAME = AB, CD is a
  // decomposition under a name; NAME = A B C is one sub-schema.
  Failure named_list(std::size_t first, std::size_t last, SchemaStatement& statement) {
    bool separated = false;
    for (std::size_t i = first; i < last; ++i) {
      if (is(i, TokenKind::comma) || is(i, TokenKind::semicolon)) {
        separated = true;
      } else if (!is(i, TokenKind::word)) {
        return error_at(at(i), LettersProblem::expected_attribute);
      }
    }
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

  // Sub-schemas separated by ',', ';' or line ends: ABC, {A, B, C}, R1(ABC);
  // a bracketed one may follow another without a separator. A separator at
  // the end closes the list.
  Failure items(std::size_t first, std::size_t last, std::vector<AttributeList>& schemas) {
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
        if (i < last && (is(i, TokenKind::comma) || is(i, TokenKind::semicolon))) ++i;
        while (i < last && is(i, TokenKind::line_end))
          ++i;
        if (i == last) return std::nullopt;
        continue;
      }
      const bool next_bracketed =
          is(i, TokenKind::open_brace) || is(i, TokenKind::open_paren) ||
          (is(i, TokenKind::word) && i + 1 < last && is(i + 1, TokenKind::open_paren));
      if (!(bracketed && next_bracketed))
        return error_at(at(i), LettersProblem::expected_schema_separator);
    }
  }

  // Attributes between brackets, commas and blanks between them passed
  // over; at least one.
  Failure loose(std::size_t first, std::size_t last, AttributeList& schema) const {
    for (std::size_t i = first; i < last; ++i) {
      if (!is(i, TokenKind::word) && !is(i, TokenKind::comma) && !is(i, TokenKind::line_end))
        return error_at(at(i), LettersProblem::expected_attribute);
    }
    if (Failure failure = side(first, last, schema)) return failure;
    if (schema.empty()) return error_at(end_token(last), LettersProblem::expected_attribute);
    return std::nullopt;
  }

  // ---- the decomposition and the relation ----

  static std::set<std::string> names_of(const std::vector<const SchemaStatement*>& statements) {
    std::set<std::string> names;
    for (const SchemaStatement* statement : statements) {
      for (const AttributeList& schema : statement->schemas)
        names.insert(schema.begin(), schema.end());
    }
    return names;
  }

  static std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
      if (!text.empty()) text += ", ";
      text += name;
    }
    return text;
  }

  Failure assemble(std::vector<SchemaStatement>& statements, LettersInput& input) const {
    if (statements.empty()) return error_at(1, 1, LettersProblem::no_decomposition);
    std::vector<std::size_t> groups;
    for (std::size_t s = 0; s < statements.size(); ++s) {
      if (statements[s].named_group) groups.push_back(s);
    }
    const SchemaStatement* relation = nullptr;
    std::vector<const SchemaStatement*> parts;
    if (groups.size() > 1) {
      return error_at(*statements[groups[1]].first, LettersProblem::second_decomposition,
                      std::to_string(statements[groups[0]].first->line));
    }
    if (groups.size() == 1) {
      const std::size_t g = groups[0];
      parts.push_back(&statements[g]);
      for (std::size_t s = 0; s < statements.size(); ++s) {
        if (s == g) continue;
        if (s + 1 == g && s == 0 && statements[s].schemas.size() == 1) {
          relation = &statements[s];
        } else if (s == g + 1 && statements[s].dependency_line != 0) {
          return error_at(*statements[s].first, LettersProblem::schema_after_dependencies,
                          std::to_string(statements[s].dependency_line));
        } else {
          return error_at(*statements[s].first, LettersProblem::outside_decomposition,
                          std::to_string(statements[g].first->line));
        }
      }
    } else {
      for (const SchemaStatement& statement : statements)
        parts.push_back(&statement);
      const SchemaStatement& head = statements[0];
      if (statements.size() > 1 && head.named && head.schemas.size() == 1) {
        const std::set<std::string> rest = names_of({parts.begin() + 1, parts.end()});
        const std::set<std::string> own(head.schemas[0].begin(), head.schemas[0].end());
        if (std::includes(own.begin(), own.end(), rest.begin(), rest.end())) {
          relation = &head;
          parts.erase(parts.begin());
        }
      }
    }
    // The decomposition's lines stand together; dependencies between two of
    // them mean a line that lost its arrow.
    for (std::size_t p = 1; p < parts.size(); ++p) {
      if (parts[p]->dependencies_before != parts[p - 1]->dependencies_before) {
        return error_at(*parts[p]->first, LettersProblem::schema_after_dependencies,
                        std::to_string(parts[p]->dependency_line));
      }
    }
    if (relation != nullptr) {
      AttributeList declared;
      for (const AttributeList& schema : relation->schemas)
        declared.insert(declared.end(), schema.begin(), schema.end());
      const std::set<std::string> own(declared.begin(), declared.end());
      const std::set<std::string> held = names_of(parts);
      std::vector<std::string> more;
      std::vector<std::string> lacks;
      std::set_difference(own.begin(), own.end(), held.begin(), held.end(),
                          std::back_inserter(more));
      std::set_difference(held.begin(), held.end(), own.begin(), own.end(),
                          std::back_inserter(lacks));
      if (!more.empty())
        return error_at(*relation->first, LettersProblem::relation_has_more, joined(more));
      if (!lacks.empty())
        return error_at(*relation->first, LettersProblem::relation_lacks, joined(lacks));
      input.relation = std::move(declared);
    }
    for (const SchemaStatement* statement : parts) {
      input.decomposition.insert(input.decomposition.end(), statement->schemas.begin(),
                                 statement->schemas.end());
    }
    return std::nullopt;
  }

  const std::vector<Token>& tokens_;
  // Per opening bracket its closing one; 0 (never a closing bracket) for
  // other tokens.
  std::vector<std::size_t> match_;
};

std::string quoted(const std::string& found, bool hungarian) {
  if (found.empty()) return hungarian ? "a sor vége" : "the end of the line";
  return hungarian ? "„" + found + "”" : "'" + found + "'";
}

}  // namespace

std::vector<AttributeList> read_attribute_sets(std::string_view text,
                                               std::optional<LettersError>& error) {
  std::vector<AttributeList> sets;
  std::vector<Token> tokens;
  error = Tokenizer(text).run(tokens);
  if (!error) error = Parser(tokens).read_sets(sets);
  return sets;
}

LettersReading read_letters(std::string_view text, DependencyKinds kinds) {
  LettersReading reading;
  std::vector<Token> tokens;
  if (Failure failure = Tokenizer(text, kinds).run(tokens)) {
    reading.error = std::move(failure);
    return reading;
  }
  if (Failure failure = Parser(tokens).run(reading.input)) {
    reading.error = std::move(failure);
    reading.input = LettersInput();
  }
  return reading;
}

std::string letters_error_message(const LettersError& error, Language language) {
  const bool hu = language == Language::hu;
  const std::string found = quoted(error.found, hu);
  std::string what;
  switch (error.problem) {
    case LettersProblem::unexpected_character:
      what = hu ? "ismeretlen jel: " + found : "unexpected " + found;
      break;
    case LettersProblem::not_an_arrow:
      what = hu ? "a függőség nyila -> vagy →, nem " + found
                : "a dependency's arrow is -> or →, not " + found;
      break;
    case LettersProblem::expected_attribute:
      what = hu ? "attribútum kellene (betű, utána esetleg számjegyek), nem " + found
                : "expected an attribute (a letter, maybe followed by digits), found " + found;
      break;
    case LettersProblem::expected_left_side:
      what = hu ? "a nyíl előtt hiányzik a bal oldal" : "expected a left side before the arrow";
      break;
    case LettersProblem::expected_right_side:
      what = hu ? "a nyíl után hiányzik a jobb oldal" : "expected a right side after the arrow";
      break;
    case LettersProblem::no_arrow:
      what = hu ? found + " egyik függőséghez sem tartozik: hiányzik a nyíl (->)"
                : found + " belongs to no dependency: expected an arrow (->)";
      break;
    case LettersProblem::expected_separator:
      what =
          hu ? "két függőség közé , vagy ; kell" : "expected ',' or ';' between two dependencies";
      break;
    case LettersProblem::ambiguous_comma:
      what = hu ? "több vessző áll két függőség között, nem dönthető el, melyik választja el "
                  "őket: írjon ;-t a függőségek közé"
                : "several commas stand between two dependencies and any could end the first: "
                  "write ';' between dependencies";
      break;
    case LettersProblem::blank_in_schema:
      what = hu ? "szóköz egy részsémában: ABC, CDE két részséma, ABCDE egy"
                : "a blank inside a sub-schema: write ABC, CDE for two sub-schemas, ABCDE for one";
      break;
    case LettersProblem::expected_schema:
      what = hu ? "részséma kellene (pl. ABC vagy R1(ABC)), nem " + found
                : "expected a sub-schema (such as ABC or R1(ABC)), found " + found;
      break;
    case LettersProblem::blank_in_set:
      what = hu ? "szóköz a betűk között: AB, CD két kulcs, ABCD egy"
                : "a blank between letters: write AB, CD for two keys, ABCD for one";
      break;
    case LettersProblem::expected_set:
      what = hu ? "kulcs kellene (pl. AB vagy {A, B}), nem " + found
                : "expected a key (such as AB or {A, B}), found " + found;
      break;
    case LettersProblem::expected_named_schema:
      what = hu ? "ebben a sorban minden részsémának neve van (pl. R1 = ABC; R2 = CD), nem " + found
                : "on a line of named sub-schemas every one is named (such as R1 = ABC; R2 = CD), "
                  "found " +
                      found;
      break;
    case LettersProblem::group_not_alone:
      what = hu ? found +
                      " felbontást nevez meg (mint ρ = {AB, BC}), az pedig külön sorban áll, "
                      "más részsémák nélkül"
                : found +
                      " names a decomposition (as in ρ = {AB, BC}), which stands on a line of "
                      "its own, without other sub-schemas";
      break;
    case LettersProblem::schema_after_dependencies:
      what = hu ? "nyíl (->) nélküli sor a(z) " + error.detail +
                      ". sor függőségei után: a függőséghez nyíl kell, a felbontás részsémái pedig "
                      "együtt állnak, a függőségek előtt vagy után"
                : "a line without an arrow (->) after the dependencies of line " + error.detail +
                      ": a dependency needs an arrow, and the decomposition's sub-schemas stand "
                      "together, before or after the dependencies";
      break;
    case LettersProblem::expected_schema_separator:
      what = hu ? "a részsémák közé , vagy ; kell, nem " + found
                : "expected ',' or ';' between sub-schemas, found " + found;
      break;
    case LettersProblem::not_closed:
      what = hu ? "a " + found + " nincs lezárva" : found + " is not closed";
      break;
    case LettersProblem::not_opened:
      what = hu ? "a " + found + " előtt nincs nyitó zárójel" : found + " closes nothing";
      break;
    case LettersProblem::expected_end:
      what = hu ? "a záró } után a sornak véget kellene érnie, nem " + found
                : "expected the end of the line after the closing }, found " + found;
      break;
    case LettersProblem::no_decomposition:
      what = hu ? "nincs részséma: a felbontás pl. ρ = {ABC, CDE}"
                : "no sub-schema: write the decomposition as, say, ρ = {ABC, CDE}";
      break;
    case LettersProblem::second_decomposition:
      what = hu ? "a felbontás már szerepel a(z) " + error.detail + ". sorban"
                : "the decomposition is already given on line " + error.detail;
      break;
    case LettersProblem::outside_decomposition:
      what = hu ? "ez a részséma kívül esik a(z) " + error.detail +
                      ". sor felbontásán (a relációt csak közvetlenül előtte lehet megadni)"
                : "a sub-schema outside the decomposition of line " + error.detail +
                      " (only the line right before it may declare the relation)";
      break;
    case LettersProblem::relation_has_more:
      what = hu ? "a reláció attribútumai közül egyik részsémában sincs: " + error.detail
                : "the relation has attributes that no sub-schema holds: " + error.detail;
      break;
    case LettersProblem::relation_lacks:
      what = hu ? "a részsémák olyan attribútumokat is tartalmaznak, amelyek a relációban "
                  "nincsenek: " +
                      error.detail
                : "the sub-schemas hold attributes the relation lacks: " + error.detail;
      break;
  }
  const std::string line = std::to_string(error.line);
  const std::string column = std::to_string(error.column);
  return hu ? line + ". sor, " + column + ". oszlop: " + what
            : "line " + line + ", column " + column + ": " + what;
}

std::string standard_text(const LettersInput& input) {
  std::string text;
  auto names = [&text](const AttributeList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += ',';
      text += list[i];
    }
  };
  for (const AttributeList& schema : input.decomposition) {
    names(schema);
    text += '\n';
  }
  text += '\n';
  for (const FunctionalDependency& dependency : input.dependencies) {
    names(dependency.lhs);
    text += "->";
    names(dependency.rhs);
    text += '\n';
  }
  for (const MultivaluedDependency& dependency : input.multivalued) {
    names(dependency.lhs);
    text += "->>";
    names(dependency.rhs);
    text += '\n';
  }
  return text;
}

std::optional<std::string> letters_text(const LettersInput& input) {
  auto is_attribute = [](const Attribute& name) {
    return !name.empty() && is_letter(name.front()) &&
           std::all_of(name.begin() + 1, name.end(), is_digit);
  };
  auto all_attributes = [&](const AttributeList& list) {
    return !list.empty() && std::all_of(list.begin(), list.end(), is_attribute);
  };
  if (input.decomposition.empty()) return std::nullopt;
  if (!input.relation.empty() && !all_attributes(input.relation)) return std::nullopt;
  if (!std::all_of(input.decomposition.begin(), input.decomposition.end(), all_attributes))
    return std::nullopt;
  for (const FunctionalDependency& dependency : input.dependencies) {
    if (!all_attributes(dependency.lhs) || !all_attributes(dependency.rhs)) return std::nullopt;
  }
  for (const MultivaluedDependency& dependency : input.multivalued) {
    if (!all_attributes(dependency.lhs) || !all_attributes(dependency.rhs)) return std::nullopt;
  }
  auto joined = [](const AttributeList& list) {
    std::string text;
    for (const Attribute& name : list)
      text += name;
    return text;
  };
  std::string text;
  if (!input.relation.empty()) text += "R(" + joined(input.relation) + ")\n";
  text += "\xCF\x81 = {";  // ρ
  for (std::size_t s = 0; s < input.decomposition.size(); ++s) {
    if (s > 0) text += ", ";
    text += joined(input.decomposition[s]);
  }
  text += "}\nF = {";
  for (std::size_t d = 0; d < input.dependencies.size(); ++d) {
    if (d > 0) text += ", ";
    text += joined(input.dependencies[d].lhs);
    text += " ";
    text += kArrow;
    text += " ";
    text += joined(input.dependencies[d].rhs);
  }
  for (std::size_t m = 0; m < input.multivalued.size(); ++m) {
    if (m > 0 || !input.dependencies.empty()) text += ", ";
    text += joined(input.multivalued[m].lhs);
    text += " ";
    text += kMultivaluedArrow;
    text += " ";
    text += joined(input.multivalued[m].rhs);
  }
  text += "}\n";
  return text;
}

}  // namespace fdpreserve::formats
