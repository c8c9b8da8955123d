// The reader's errors as messages, in English or Hungarian.
#include <string>

#include "formats/letters_reader.h"

namespace fdpreserve::formats {

namespace {

// An empty `found` means that the line or the text ended there, so it is put into words instead of
// empty quotes. Hungarian has its own opening and closing marks.
std::string quoted(const std::string& found, bool hungarian) {
  if (found.empty()) return hungarian ? "a sor vége" : "the end of the line";
  return hungarian ? "„" + found + "”" : "'" + found + "'";
}

}  // namespace

// The problem picks the sentence, and the position is put before it at the end. Both languages
// stand side by side in each case, so a change to one wording has its counterpart next to it.
std::string letters_error_message(const LettersError& error, Language language) {
  const bool hu = language == Language::hu;
  const std::string found = quoted(error.found, hu);
  std::string what;
  // There is no default case: a new LettersProblem needs its own here, or `what` stays empty and
  // the message ends after the position.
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
    // What was found is not quoted, since the place may be a word (A -> B C -> D) or the next
    // arrow (A -> B -> C), and the advice is the same for both.
    case LettersProblem::expected_separator:
      what =
          hu ? "két függőség közé , vagy ; kell" : "expected ',' or ';' between two dependencies";
      break;
    // In A -> B, C, D -> E the first right side could be B or B, C. The message asks for ';'
    // because split_between() lets it outrank the commas.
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
    // The same finding as blank_in_schema, renamed by Parser::read_sets() so that the advice
    // speaks of keys. expected_set is paired with expected_schema in the same way.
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
    // `found` is the name before the '=', so the sentence begins with it in both languages.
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
    // The position is that of the opening bracket, not the place where the text ran out or another
    // bracket closed.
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
    // `detail` is a list made by Parser::joined(), such as "D, E". This check comes before
    // relation_lacks, so a relation that differs both ways is told only of its surplus attributes.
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
  // Lines and columns already count from 1 and are printed as they are.
  const std::string line = std::to_string(error.line);
  const std::string column = std::to_string(error.column);
  // Hungarian puts the ordinal before the noun, "3. sor, 7. oszlop: ", so the two prefixes are
  // built separately.
  return hu ? line + ". sor, " + column + ". oszlop: " + what
            : "line " + line + ", column " + column + ": " + what;
}

}  // namespace fdpreserve::formats
