/*
 * Runs the Tokenizer and then the Parser for both entry points and stops at the first failure. The
 * tokens are kept in a local vector, as the Parser holds only a reference to them.
 */
#include "formats/letters_reader.h"

#include <utility>

#include "formats/letters_parser.h"
#include "formats/letters_tokens.h"

namespace fdpreserve::formats {
using letters::Failure;
using letters::Parser;
using letters::Token;
using letters::Tokenizer;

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
    // Dependencies read before the error are already in the input, so it is reset.
    reading.input = LettersInput();
  }
  return reading;
}

}  // namespace fdpreserve::formats
