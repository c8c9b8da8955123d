/*
 * Puts the result of the lossless-join test into words, in English or Hungarian: the verdict, the
 * chase behind it, a counterexample note when the join is lossy, a key of all the attributes and
 * the repair. LosslessSection::write decides the course. An undecided chase or an input without
 * sub-schemas ends early, and both still go through repair(). Otherwise the verdict comes first,
 * then steps() and tableau() if the tableau is small enough to read, then the counterexample, the
 * key and the repair. Nothing is chased here; the code relies on the explanation's fields agreeing
 * with each other, for example a lossless verdict coming with its whole row.
 */
#include "formats/report_lossless.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "formats/text_encoding.h"

namespace fdpreserve::formats {
using namespace core;

namespace {

// Strings of one language, matched to the tables below by position, so the order here and in both
// tables must change together. None of them ends in a line feed: the code that prints a text adds
// it, while longer texts carry their inner line breaks and the indent of the next line themselves.
struct Texts {
  std::string_view heading;
  std::string_view no_schema;
  std::string_view undecided;
  std::string_view lossless;
  std::string_view lossy;
  std::string_view whole_before;  // around the sub-schema's number
  std::string_view whole_after;
  std::string_view none_whole;
  std::string_view quick_whole_before;  // the same, decided by the quick tests alone
  std::string_view quick_whole_after;
  std::string_view quick_none_whole;
  std::string_view tableau;
  std::string_view counterexample;
  std::string_view counterexample_json;
  std::string_view counterexample_too_large;
  std::string_view counterexample_cut;
  std::string_view steps;
  std::string_view no_steps;
  std::string_view more_steps;
  std::string_view rows_before;  // "rows 1 and 2 agree on"
  std::string_view rows_and;
  std::string_view rows_after;
  std::string_view determines;
  std::string_view key;
  std::string_view repair_none;
  std::string_view repair_add;
  std::string_view repair_add_theorem;
  std::string_view repair_failed;
  std::string_view row;                 // column heading of the row numbers
  std::string_view multivalued_steps;   // the chase with multivalued dependencies
  std::string_view added_whole_before;  // around the number of a row they added
  std::string_view added_whole_after;
};

// The step pieces join around the row numbers, as in "    1. rows 1 and 2 agree on A, which
// determines B".
constexpr Texts kEnglish = {
    "Lossless join: ",
    "no sub-schema, so there is no join to test",
    "not decided within the work budget (see --budget)",
    "veszteségmentes (lossless)",
    "nem veszteségmentes (lossy)",
    "  The chase makes the row of sub-schema ",
    " distinguished on every attribute:\n"
    "  the join of the projections gives back the relation.",
    "  No row of the chase becomes distinguished on every attribute.",
    "  Decided by the quick tests, not the chase: followed alone, the row of sub-schema ",
    " becomes\n"
    "  distinguished on every attribute, so the join of the projections gives back the relation.",
    "  Decided by the quick tests, not the chase: the closure of no sub-schema holds every\n"
    "  attribute, so no row can become distinguished on every attribute.",
    "  The tableau where the chase stopped (a: the distinguished value, bi: a value of row i):",
    "  Counterexample: this tableau, read as a relation, satisfies every dependency on the\n"
    "  attributes of the sub-schemas, yet the join of its projections also holds the row that\n"
    "  is a everywhere, which it lacks.",
    "  Counterexample: the tableau where the chase stopped, read as a relation, satisfies every\n"
    "  dependency on the attributes of the sub-schemas, yet the join of its projections also\n"
    "  holds the row that is distinguished everywhere; --json gives it.",
    "  Counterexample: the tableau where the chase stopped; it is too large to show.",
    "  Counterexample: no row can become distinguished on every attribute; the chase that\n"
    "  gives the tableau did not finish within the work budget (see --budget).",
    "  Steps:",
    "  Steps: none.",
    "    (the first steps only)",
    "rows ",
    " and ",
    " agree on ",
    ", which determines ",
    "Key of all the attributes: ",
    "Full repair: nothing more to add; the join is lossless too (checked).",
    "Full repair: also add this sub-schema, a key of all the attributes, and the decomposition\n"
    "  is dependency-preserving with a lossless join (checked):",
    "Full repair: also add this sub-schema, a key of all the attributes, and the decomposition\n"
    "  is dependency-preserving (checked) with a lossless join: the chase of it was not decided\n"
    "  within the work budget, but a dependency-preserving decomposition with a sub-schema that\n"
    "  holds a key of all the attributes has a lossless join:",
    "Full repair: with the sub-schemas added the decomposition is still not both\n"
    "  dependency-preserving and lossless:",
    "row",
    "  Steps: not listed for the chase with multivalued dependencies; the rows after those of\n"
    "  the sub-schemas are the rows that they added.",
    "  The chase adds row ",
    ", distinguished on every attribute, for a multivalued dependency:\n"
    "  the join of the projections gives back the relation.",
};

// The same step reads "    1. a(z) 1. és a(z) 2. sor egyezik ezeken: A, ebből következik: B", with
// the ordinal dots kept in the pieces after each number.
constexpr Texts kHungarian = {
    "Veszteségmentes felbontás: ",
    "nincs részséma, nincs mit összekapcsolni",
    "a munkakereten belül nem dőlt el (lásd --budget)",
    "veszteségmentes",
    "nem veszteségmentes",
    "  A táblázatos módszer (chase) a(z) ",
    ". részséma sorát minden attribútumon a-ra változtatja:\n"
    "  a vetületek összekapcsolása visszaadja a relációt.",
    "  A táblázatos módszer (chase) végén egyik sor sem csupa a.",
    "  A gyors próbák döntöttek, nem a táblázatos módszer: önmagában követve a(z) ",
    ". részséma sora\n"
    "  minden attribútumon a-ra változik, így a vetületek összekapcsolása visszaadja a relációt.",
    "  A gyors próbák döntöttek, nem a táblázatos módszer: egyik részséma lezártja sem "
    "tartalmazza\n"
    "  az összes attribútumot, így egyik sor sem lehet csupa a.",
    "  A táblázat, ahol a módszer megállt (a: a kitüntetett érték, bi: az i. sor saját értéke):",
    "  Ellenpélda: ez a táblázat relációként teljesíti a részsémák attribútumain érvényes\n"
    "  összes függőséget, a vetületeinek összekapcsolása mégis tartalmazza a csupa a sort,\n"
    "  ami belőle hiányzik.",
    "  Ellenpélda: a táblázat, ahol a módszer megállt, relációként teljesíti a részsémák\n"
    "  attribútumain érvényes összes függőséget, a vetületeinek összekapcsolása mégis\n"
    "  tartalmazza a csupa a sort; a --json kiírja.",
    "  Ellenpélda: a táblázat, ahol a módszer megállt; túl nagy ahhoz, hogy megjelenjen.",
    "  Ellenpélda: egyik sor sem lehet csupa a; a táblázatot adó módszer a munkakereten\n"
    "  belül nem ért véget (lásd --budget).",
    "  Lépések:",
    "  Lépések: nincsenek.",
    "    (csak az első lépések)",
    "a(z) ",
    ". és a(z) ",
    ". sor egyezik ezeken: ",
    ", ebből következik: ",
    "Kulcs (az összes attribútumra): ",
    "Teljes javítás: nincs több hozzáadandó, a felbontás veszteségmentes is (ellenőrizve).",
    "Teljes javítás: ezt a részsémát, az összes attribútum egy kulcsát is hozzáadva a felbontás\n"
    "  függőségőrző és veszteségmentes (ellenőrizve):",
    "Teljes javítás: ezt a részsémát, az összes attribútum egy kulcsát is hozzáadva a felbontás\n"
    "  függőségőrző (ellenőrizve) és veszteségmentes: a táblázatos módszer a munkakereten belül\n"
    "  nem döntött, de az a függőségőrző felbontás, amelynek egyik részsémája az összes "
    "attribútum\n"
    "  egy kulcsát tartalmazza, veszteségmentes:",
    "Teljes javítás: a részsémákkal kiegészítve a felbontás még mindig nem egyszerre\n"
    "  függőségőrző és veszteségmentes:",
    "sor",
    "  Lépések: a többértékű függőségekkel futó módszer lépései nem szerepelnek; a részsémák\n"
    "  sorai utáni sorokat a többértékű függőségek adták hozzá.",
    "  A táblázatos módszer (chase) egy többértékű függőség szerint hozzáadja a(z) ",
    ". sort,\n"
    "  amely minden attribútumon a: a vetületek összekapcsolása visszaadja a relációt.",
};

// Borrows everything it prints and must not outlive the constructor's arguments. chase_ is a part
// of lossless_, kept under its own name because most tests below read it.
class LosslessSection {
 public:
  LosslessSection(Output& out, const InternedInput& input, const LosslessExplanation& lossless,
                  const std::vector<std::string>& names, Language language)
      : out_(out),
        input_(input),
        lossless_(lossless),
        chase_(lossless.chase),
        names_(names),
        texts_(language == Language::hu ? kHungarian : kEnglish) {}

  void write() {
    out_ << '\n' << texts_.heading;
    // Must come before any look at the verdict, which has no meaning yet. The key and the repair
    // do not wait for the chase, so they are still printed.
    if (!chase_.decided) {
      out_ << texts_.undecided << '\n' << texts_.key;
      names(lossless_.key);
      out_ << '\n';
      repair();
      return;
    }
    // Decided but without a value: there is no join to judge, and the key is left out too. Past
    // this point the optional holds a value and may be dereferenced.
    if (!chase_.lossless) {
      out_ << texts_.no_schema << '\n';
      repair();
      return;
    }
    // With multivalued dependencies the tableau may have more rows than
    // there are sub-schemas.
    const std::size_t rows =
        chase_.attributes.empty() ? 0 : chase_.tableau.size() / chase_.attributes.size();
    // Takes the larger of the tableau's rows and the number of sub-schemas, since multivalued
    // dependencies can add rows. The last condition keeps an empty tableau from being printed, and
    // with it a division by a width of zero in tableau().
    const bool small = chase_.attributes.size() <= kShownTableauSide &&
                       std::max(rows, input_.schemas.size()) <= kShownTableauSide &&
                       !chase_.tableau.empty();
    const bool quick = chase_.by_quick_tests;
    // Row indexes count from 0 with the sub-schemas' rows first. With 3 sub-schemas, a whole row
    // of index 3 belongs to none of them: it was added for a multivalued dependency and is
    // announced as row 4. The texts for the quick tests speak of a sub-schema's row, so they are
    // kept apart.
    const bool added = !quick && chase_.whole_row && *chase_.whole_row >= input_.schemas.size();
    // The lossless branch reads whole_row without testing it, so a true verdict must always bring
    // one.
    if (*chase_.lossless) {
      out_ << texts_.lossless << '\n'
           << (quick   ? texts_.quick_whole_before
               : added ? texts_.added_whole_before
                       : texts_.whole_before)
           << std::size_t{*chase_.whole_row} + 1
           << (quick   ? texts_.quick_whole_after
               : added ? texts_.added_whole_after
                       : texts_.whole_after)
           << '\n';
    } else {
      out_ << texts_.lossy << '\n' << (quick ? texts_.quick_none_whole : texts_.none_whole) << '\n';
    }
    // Steps and tableau go together: when the tableau is too large to show, the steps are not
    // listed either.
    if (small) {
      steps();
      out_ << texts_.tableau << '\n';
      tableau();
    }
    if (!*chase_.lossless) {
      // Tells apart two reasons for having no tableau. If sub-schemas times attributes fits the
      // default cell limit, the chase could have given one and was cut by the budget; beyond the
      // limit the tableau is called too large. With a limit of 100, for instance, 5 sub-schemas on
      // 20 attributes would still be owed one and 6 would not.
      const bool owed = input_.schemas.size() * chase_.attributes.size() <= ChaseLimits{}.max_cells;
      // Goes from the most to the least there is to show: printed above, present but too large to
      // print here, cut, too large. The order matters, since `owed` says nothing about whether a
      // tableau exists.
      out_ << (small                     ? texts_.counterexample
               : !chase_.tableau.empty() ? texts_.counterexample_json
               : owed                    ? texts_.counterexample_cut
                                         : texts_.counterexample_too_large)
           << '\n';
    }
    out_ << texts_.key;
    names(lossless_.key);
    out_ << '\n';
    repair();
  }

 private:
  void names(std::span<const AttributeId> ids) { write_names(out_, names_, ids); }

  void steps() {
    // Depends on the input having multivalued dependencies at all, not on whether one was used.
    // The text also explains the extra rows that the tableau may show after those of the
    // sub-schemas.
    if (input_.mvd_lhs.size() > 0) {
      out_ << texts_.multivalued_steps << '\n';
      return;
    }
    // An empty list gets its own sentence, so that a heading with nothing under it is never
    // printed.
    if (chase_.steps.empty()) {
      out_ << texts_.no_steps << '\n';
      return;
    }
    out_ << texts_.steps << '\n';
    for (std::size_t i = 0; i < chase_.steps.size(); ++i) {
      const ChaseStep& step = chase_.steps[i];
      // Stored row indexes count from 0 and are shown from 1, matching the row numbers that
      // tableau() prints.
      out_ << "    " << i + 1 << ". " << texts_.rows_before << std::size_t{step.first_row} + 1
           << texts_.rows_and << std::size_t{step.second_row} + 1 << texts_.rows_after;
      names(step.agree);
      out_ << texts_.determines;
      names(step.equated);
      out_ << '\n';
    }
    // Marks a list that holds just the first steps, so that the last one shown is not taken for
    // the end of the chase.
    if (!chase_.steps_complete) out_ << texts_.more_steps << '\n';
  }

  // One line per row: its number, then a or b<row> per column, lined up
  // under the names.
  void tableau() {
    const std::size_t width = chase_.attributes.size();
    // The tableau is one flat vector, row after row, so dividing by the width gives the number of
    // rows. The width must not be zero, which write() ensures by calling this for a non-empty
    // tableau only.
    const std::size_t rows = chase_.tableau.size() / width;
    std::vector<std::size_t> column_width;
    std::string line = "    " + std::string(texts_.row);
    // Wide enough for both the heading and the largest row number. Names and headings are measured
    // by displayed width, because an accented letter takes several bytes but one column; digits
    // can be counted as bytes.
    const std::size_t first_width =
        std::max(display_width(texts_.row), std::to_string(rows).size());
    line.append(first_width - display_width(texts_.row), ' ');
    for (AttributeId a : chase_.attributes) {
      // Room for the name or for the longest cell, 'b' and a row number: with 12 rows "b12" needs
      // 3 columns, even under a name one letter long.
      column_width.push_back(std::max(display_width(names_[a]), 1 + std::to_string(rows).size()));
      line += "  " + names_[a];
      line.append(column_width.back() - display_width(names_[a]), ' ');
    }
    trimmed(line);
    for (std::size_t r = 0; r < rows; ++r) {
      std::string number = std::to_string(r + 1);
      // Replaces the previous line and sets the number flush right. Under the heading "row", row 7
      // gets 4 + 3 - 1 = 6 spaces and then its digit.
      line.assign(4 + first_width - number.size(), ' ');
      line += number;
      for (std::size_t c = 0; c < width; ++c) {
        // Value 0 is the distinguished one and prints as a; another value i prints as bi. With 2
        // rows and the names A and B, a row holding 0 and 1 becomes "      1  a   b1" under "
        // row  A   B".
        std::uint32_t value = chase_.tableau[r * width + c];
        std::string cell(1, value == 0 ? 'a' : 'b');
        if (value != 0) cell += std::to_string(value);
        line.append(2, ' ');
        line += cell;
        // The subtraction is unsigned, so a cell must not be longer than its column. That holds as
        // long as no value exceeds the number of rows, the figure from which the column's width
        // was taken.
        line.append(column_width[c] - cell.size(), ' ');
      }
      trimmed(line);
    }
  }

  void trimmed(std::string& line) {
    // Drops the padding after the last column. On a line of spaces alone the search gives npos,
    // npos + 1 wraps to 0, and the whole line is erased. The caller's string is changed, which is
    // harmless because tableau() assigns it anew for the next row.
    line.erase(line.find_last_not_of(' ') + 1);
    out_ << line << '\n';
  }

  void repair() {
    // Nothing to add can still need a word. A lossy join with a repair that holds gets
    // repair_none, and a repair that does not hold gets repair_failed. If it holds and the join is
    // already lossless, undecided or absent, nothing is printed: an empty optional does not
    // compare equal to false.
    if (lossless_.repair.empty()) {
      // Lossy, but the sub-schemas that preserve the dependencies mend it.
      if (lossless_.repair_holds && chase_.lossless == false) out_ << texts_.repair_none << '\n';
      if (!lossless_.repair_holds) out_ << texts_.repair_failed << '\n';
      return;
    }
    // Failure is tested first, so a basis is named just for a repair that holds. The theorem
    // wording is for a repaired decomposition whose own chase was not decided; the other says that
    // losslessness was checked.
    out_ << (!lossless_.repair_holds                          ? texts_.repair_failed
             : lossless_.repair_basis == RepairBasis::theorem ? texts_.repair_add_theorem
                                                              : texts_.repair_add)
         << '\n';
    // Listed under each of the three headings, so that a reader also sees what was tried when the
    // repair failed.
    for (const std::vector<AttributeId>& schema : lossless_.repair) {
      out_ << "  ";
      names(schema);
      out_ << '\n';
    }
  }

  Output& out_;
  const InternedInput& input_;
  const LosslessExplanation& lossless_;
  const ChaseResult& chase_;
  // Looked up by attribute id, both for the tableau's columns and for the lists of names.
  const std::vector<std::string>& names_;
  const Texts& texts_;
};

}  // namespace

// The section object lasts for this one statement, and the caller keeps ownership of everything
// passed in.
void write_lossless_report(Output& out, const InternedInput& input,
                           const LosslessExplanation& lossless,
                           const std::vector<std::string>& names, Language language) {
  LosslessSection(out, input, lossless, names, language).write();
}

}  // namespace fdpreserve::formats
