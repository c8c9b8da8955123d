// Reading a student's answers file: one answer a line, "question: answer".
//
//   preserving: no              yes, no, igen, nem (any case)
//   lost: C -> A; D -> B        dependencies of the input
//   lossless: yes
//   keys: AB, CD                sets of attributes
//   form 1: 3NF                 the form of sub-schema 1 (form R1, normálforma 1)
//   cover: A -> B; B -> C       a minimal cover
//   3nf: ABC; CD                a decomposition
//   bcnf: AB; BC; CD
//
// Question words in English or Hungarian, any case. Blank lines and lines
// whose first non-blank character is '#' are skipped. "none", "nincs" or
// nothing after the colon is the empty answer.
//
// The answers are written in the notation the exercise is read in. Letters:
// one letter (maybe with digits after it) an attribute; sets as exercise
// sheets write sub-schemas (AB, CD; {A,B}, {C,D}; AB; CD); dependencies
// AB -> C (or →), separated by ';', or by the one ',' between a right side
// and the next left side. Standard: names separated by ',', items (sets,
// dependencies) by ';', the arrow "->". A name the exercise does not have
// makes the line unreadable.
//
// A line that cannot be read keeps its question when that was read, and the
// 1-based column, in characters, of the first thing that could not be read.
#ifndef FDPRESERVE_FORMATS_ANSWERS_READER_H_
#define FDPRESERVE_FORMATS_ANSWERS_READER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/answer_kinds.h"
#include "analysis/answers/judge.h"
#include "formats/language.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

// What an answers file can be asked, in the order a report lists them.
enum class Topic : std::uint8_t { preserving, lost, lossless, keys, form, cover, third, bcnf };

// A question: a topic, and for `form` the sub-schema (0-based).
struct AnswerQuestion {
  Topic topic = Topic::preserving;
  std::size_t schema = 0;

  bool operator==(const AnswerQuestion&) const = default;
};

// The question's English word as the JSON gives it: "keys", "form-1".
std::string question_word(const AnswerQuestion& question);

// Why a line cannot be read.
enum class Unreadable : std::uint8_t {
  unknown_question,  // `found`: the word
  no_colon,
  no_schema,           // `found`: the number; past the sub-schemas
  not_yes_no,          // `found`
  not_a_form,          // `found`
  unknown_name,        // `found`: the name
  expected_name,       // an empty name, or a side or set with nothing in it
  expected_arrow,      // an item with no arrow
  expected_separator,  // two dependencies with no ';' between them
  ambiguous_comma,     // several commas between two dependencies
  unexpected,          // `found`: a character no notation uses
  notation,            // `detail_en`, `detail_hu`: the sheet reader's message
};

struct WrittenAnswer {
  std::size_t line = 0;                    // 1-based
  std::optional<AnswerQuestion> question;  // none when no question was read
  // Set when the line cannot be read: where, and why.
  std::optional<std::size_t> column;
  Unreadable unreadable = Unreadable::unknown_question;
  std::string found;                           // UTF-8
  std::string detail_en, detail_hu;            // Unreadable::notation
  bool empty = false;                          // the empty answer
  bool yes = false;                            // preserving, lossless
  core::NormalForm form = core::NormalForm::first;  // form
  std::vector<std::vector<AttributeId>> sets;  // keys, 3nf, bcnf: each sorted, each id once
  std::vector<IdDependency> dependencies;      // lost, cover
};

// The answers of `text` (UTF-8, line ends LF), every line that is not
// skipped, in order. `names_utf8[id]` is the input's name of `id` as UTF-8;
// `schema_count` bounds the form questions.
std::vector<WrittenAnswer> read_answers(std::string_view text,
                                        const std::vector<std::string>& names_utf8,
                                        std::size_t schema_count, bool letters);

// Why the line cannot be read, without its place, in `language`.
std::string unreadable_message(const WrittenAnswer& answer, Language language);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_ANSWERS_READER_H_
