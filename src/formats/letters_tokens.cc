/*
 * Cuts the text into tokens in one pass from left to right, without copying: a token's text is a
 * view into the text given to the constructor, which must outlive the tokens. The run picks a
 * branch by the bytes at the current position, so the order of the branches decides what an
 * ambiguous start becomes. The first character that fits no branch ends the run as an error, and
 * the tokens before it stay in the vector.
 */
#include "formats/letters_tokens.h"

namespace fdpreserve::formats::letters {
using namespace core;

Failure Tokenizer::run(std::vector<Token>& tokens) {
  // Only the position moves past a byte order mark, so the first character after it is still
  // column 1.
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
      // Tried before "->", which would otherwise take the first two bytes of "->>" and leave a '>'
      // that no branch accepts.
      take(tokens, TokenKind::arrow, 3);
    } else if (multivalued_ && rest.substr(0, kMultivaluedArrow.size()) == kMultivaluedArrow) {
      take(tokens, TokenKind::arrow, kMultivaluedArrow.size());
    } else if (rest.substr(0, 2) == "->") {
      take(tokens, TokenKind::arrow, 2);
    } else if (rest.substr(0, kArrow.size()) == kArrow) {
      take(tokens, TokenKind::arrow, kArrow.size());
    } else if (rest.substr(0, 2) == "=>" || c == '-' ||
               rest.substr(0, kDoubleArrow.size()) == kDoubleArrow) {
      // A '-' here has no '>' after it, and a '=' is the start of "=>", as a lone '=' goes on to
      // the punctuation branch.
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

std::optional<TokenKind> Tokenizer::punctuation(char c) {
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

bool Tokenizer::is_word_character(std::string_view text, std::size_t at) const {
  const char c = text[at];
  if (is_letter(c) || is_digit(c) || c == '_') return true;
  if (static_cast<unsigned char>(c) < 0x80U) return false;
  const std::string_view here = text.substr(at);
  // Without multivalued dependencies this arrow counts as a word character, so "A↠B" is then a
  // single word.
  if (multivalued_ && here.substr(0, kMultivaluedArrow.size()) == kMultivaluedArrow) return false;
  return here.substr(0, kArrow.size()) != kArrow &&
         here.substr(0, kDoubleArrow.size()) != kDoubleArrow &&
         here.substr(0, kNoBreakSpace.size()) != kNoBreakSpace;
}

void Tokenizer::advance(std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    // Columns count characters: "→" moves the position by 3 and the column by 1.
    if (!is_continuation(text_[position_ + i])) ++column_;
  }
  position_ += bytes;
}

void Tokenizer::take(std::vector<Token>& tokens, TokenKind kind, std::size_t bytes) {
  // The token is made before advancing, as it needs the position and column of its first byte.
  tokens.push_back(Token{kind, text_.substr(position_, bytes), line_, column_});
  advance(bytes);
}

}  // namespace fdpreserve::formats::letters
