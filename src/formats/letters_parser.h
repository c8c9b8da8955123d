// The statements of exercise sheets' notation (formats/letters_reader.h) read
// from their tokens: a line (or a group of lines between braces) holds
// dependencies when it has an arrow, else sub-schemas; the sub-schema
// statements then make the decomposition and the relation. The parser's
// parts live in files of their own: letters_parser.cc splits the
// statements, letters_dependencies.cc reads dependencies,
// letters_schemas.cc sub-schemas and letters_decomposition.cc puts the
// decomposition together.
#ifndef FDPRESERVE_FORMATS_LETTERS_PARSER_H_
#define FDPRESERVE_FORMATS_LETTERS_PARSER_H_

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/letters_reader.h"
#include "formats/letters_tokens.h"

namespace fdpreserve::formats::letters {
using namespace core;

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
  Failure read_sets(std::vector<AttributeList>& sets);

  Failure run(LettersInput& input);

 private:
  const Token& at(std::size_t i) const { return tokens_[i]; }
  bool is(std::size_t i, TokenKind kind) const { return tokens_[i].kind == kind; }

  // The token at `i`, or the end of the line or text after `last`.
  Token end_token(std::size_t last) const;

  // Statements end at a line end outside every bracket.
  Failure split_statements(std::vector<TokenSpan>& statements);

  std::size_t closing(std::size_t open) const;

  // A word as attributes: each a letter with the digits after it.
  static Failure split_attributes(const Token& word, AttributeList& attributes);

  bool is_separator(std::size_t i) const;
  bool is_hard_separator(std::size_t i) const;

  // ---- dependencies ----

  Failure dependency_statement(TokenSpan span, LettersInput& input);

  // The attributes of the words in [first, last); commas and line ends
  // between them are passed over (the callers have ruled out the rest).
  static Failure side_words(const std::vector<Token>& tokens, std::size_t first, std::size_t last,
                            AttributeList& attributes);
  Failure side(std::size_t first, std::size_t last, AttributeList& attributes) const;

  // Before the first arrow: the left side follows the last ';' or line end;
  // words before that belong to no dependency.
  Failure left_side_start(std::size_t first, std::size_t arrow, std::size_t& begin) const;

  // After the last arrow: a ';' or line end may close the list; words after
  // the first one belong to no dependency. One pass: the tokens after the
  // first separator are looked at once, however many separators follow.
  Failure last_right_side_end(std::size_t first, std::size_t last, std::size_t& end) const;

  // Between two arrows stand a right side, a separator and a left side: one
  // run of ';' and line ends, or else exactly one run of commas between
  // words. Returns where the second left side begins.
  Failure split_between(std::size_t arrow, std::size_t next_arrow, std::size_t& begin) const;

  // ---- sub-schemas ----

  Failure schema_statement(TokenSpan span, SchemaStatement& statement);

  // Whether the statement names several sub-schemas with '=' (R1 = ABC;
  // R2 = CD), or one that does not begin it (R1(ABC), R2 = CD): an '='
  // outside brackets other than the second token.
  bool several_names(std::size_t first, std::size_t last) const;

  // Named sub-schemas separated by ',' or ';': NAME = ABC, NAME = (A, B, C),
  // NAME = {A, B, C}, NAME(ABC). A separator at the end closes the list.
  Failure named_items(std::size_t first, std::size_t last, SchemaStatement& statement);

  // The sub-schema of NAME = ... at `name` within a list: ABC, (A, B, C) or
  // {A, B, C}; `next` is set after it. A decomposition under a name
  // (NAME = {AB, BC}) stands on a line of its own.
  Failure assigned_schema(std::size_t name, std::size_t last, AttributeList& schema,
                          std::size_t& next);

  // {A, B, C}, R = A, B, C: several sub-schemas of one attribute each are
  // one sub-schema (or the relation) written as a set.
  static bool written_as_set(const std::vector<AttributeList>& schemas);

  static AttributeList joined_schemas(const std::vector<AttributeList>& schemas);

  // NAME = A, B, C is one sub-schema written as a set; NAME = AB, CD is a
  // decomposition under a name; NAME = A B C is one sub-schema.
  Failure named_list(std::size_t first, std::size_t last, SchemaStatement& statement);

  // Sub-schemas separated by ',', ';' or line ends: ABC, {A, B, C}, R1(ABC);
  // a bracketed one may follow another without a separator. A separator at
  // the end closes the list.
  Failure items(std::size_t first, std::size_t last, std::vector<AttributeList>& schemas);

  // Attributes between brackets, commas and blanks between them passed
  // over; at least one.
  Failure loose(std::size_t first, std::size_t last, AttributeList& schema) const;

  // ---- the decomposition and the relation ----

  static std::set<std::string> names_of(const std::vector<const SchemaStatement*>& statements);

  static std::string joined(const std::vector<std::string>& names);

  Failure assemble(std::vector<SchemaStatement>& statements, LettersInput& input) const;

  const std::vector<Token>& tokens_;
  // Per opening bracket its closing one; 0 (never a closing bracket) for
  // other tokens.
  std::vector<std::size_t> match_;
};

}  // namespace fdpreserve::formats::letters

#endif  // FDPRESERVE_FORMATS_LETTERS_PARSER_H_
