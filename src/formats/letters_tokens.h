// The tokens of exercise sheets' notation (formats/letters_reader.h): words,
// arrows, brackets, '=', separators and line ends, each with its line and
// column (1-based, counted in characters), and the characters that make them.
#ifndef FDPRESERVE_FORMATS_LETTERS_TOKENS_H_
#define FDPRESERVE_FORMATS_LETTERS_TOKENS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/dependency_kinds.h"
#include "formats/letters_reader.h"

namespace fdpreserve::formats::letters {
using namespace core;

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

inline LettersError error_at(std::size_t line, std::size_t column, LettersProblem problem,
                             std::string found = {}, std::string detail = {}) {
  return LettersError{line, column, problem, std::move(found), std::move(detail)};
}

inline LettersError error_at(const Token& token, LettersProblem problem, std::string detail = {}) {
  std::string found = token.kind == TokenKind::line_end ? std::string() : std::string(token.text);
  return error_at(token.line, token.column, problem, std::move(found), std::move(detail));
}

inline bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

inline bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// The bytes of the character that starts at `at`: one, or a UTF-8 lead byte
// with the continuation bytes after it.
inline std::size_t character_size(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  if (static_cast<unsigned char>(text[at]) >= 0xC0U) {
    while (end < text.size() && is_continuation(text[end]))
      ++end;
  }
  return end - at;
}

inline constexpr std::string_view kArrow = "\xE2\x86\x92";             // →
inline constexpr std::string_view kMultivaluedArrow = "\xE2\x86\xA0";  // ↠
inline constexpr std::string_view kDoubleArrow = "\xE2\x87\x92";       // ⇒
inline constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

inline bool is_multivalued_arrow(std::string_view arrow) {
  return arrow == "->>" || arrow == kMultivaluedArrow;
}

// Splits a text into tokens; the first character no token takes is an
// error.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text, DependencyKinds kinds = DependencyKinds::functional)
      : text_(text), multivalued_(kinds == DependencyKinds::with_multivalued) {}

  Failure run(std::vector<Token>& tokens);

 private:
  static std::optional<TokenKind> punctuation(char c);

  // Letters, digits, '_' and non-ASCII characters other than the arrows and
  // the no-break space.
  bool is_word_character(std::string_view text, std::size_t at) const;

  void advance(std::size_t bytes);

  void take(std::vector<Token>& tokens, TokenKind kind, std::size_t bytes);

  std::string_view text_;
  bool multivalued_ = false;  // "->>" and "↠" are arrows
  std::size_t position_ = 0;
  std::size_t line_ = 1;
  std::size_t column_ = 1;
};

}  // namespace fdpreserve::formats::letters

#endif  // FDPRESERVE_FORMATS_LETTERS_TOKENS_H_
