/*
 * Tests the reader of the compact letter notation, in which ABC means the attributes A, B and C,
 * by comparing what it reads with the same input in the standard text format. A sheet goes through
 * read_letters, whose result carries either an input or an error; a good input is then written out
 * by standard_text and letters_text, and the latter is read again to close the circle. Tables of
 * cases drive most tests, with the sheet's text as trace or failure message. Failing sheets are
 * checked by line, column, kind of problem and offending text, and the wording of messages has its
 * own test. The last test covers read_attribute_sets, which reads lists of keys in the same
 * notation.
 */
#include "formats/letters_reader.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "formats/reader.h"

namespace fdpreserve::formats {
using namespace core;

namespace {

// Shared by the functional and the multivalued test. The standard text is compared character for
// character with what standard_text writes, so it must be in that writer's exact form: commas
// between attributes, one sub-schema a line, and the blank line after the decomposition even when
// no dependency follows.
struct SameCase {
  const char* sheet;
  const char* standard;  // the same input in the programs' own format
};

// Every sheet reads as the standard reader reads its counterpart, and its
// standard text reads back the same.
TEST(LettersReader, SheetsReadAsTheirStandardCounterparts) {
  // A schema holding the attributes of all the others is the relation and leaves the
  // decomposition: R(ABCDE) before ABC and CDE vanishes from the standard text, while R(ABCD)
  // lacks E and stays. In the case with the byte order mark, the mark has a literal of its own
  // because A and B are hex digits and would otherwise be taken into the escape before them.
  // Repeated attributes are kept, so AAB reads as A,A,B.
  const SameCase cases[] = {
      {"ABC\nCDE\n\nAB -> C\nC -> DE\n", "A,B,C\nC,D,E\n\nA,B->C\nC->D,E\n"},
      {"ABC\nCDE\nAB -> C\nC -> DE", "A,B,C\nC,D,E\n\nA,B->C\nC->D,E\n"},
      {"{ABC}\n{CDE}\n\nAB → C\n", "A,B,C\nC,D,E\n\nA,B->C\n"},
      {"R1(ABC)\nR2 = CDE\nA,B -> C D\n", "A,B,C\nC,D,E\n\nA,B->C,D\n"},
      {"ρ = {ABC, CDE}\nF = {AB -> C, C -> DE}\n", "A,B,C\nC,D,E\n\nA,B->C\nC->D,E\n"},
      {"{AB; BC}\nA -> B; B -> C\n", "A,B\nB,C\n\nA->B\nB->C\n"},
      {"ABC, CDE\n", "A,B,C\nC,D,E\n\n"},
      {"ABC; CDE; EA\n", "A,B,C\nC,D,E\nE,A\n\n"},
      {"R1(A, B, C), R2(C, D)\n", "A,B,C\nC,D\n\n"},
      {"R1(AB) R2(BC)\n", "A,B\nB,C\n\n"},
      {"(A, B), (B C)\n", "A,B\nB,C\n\n"},
      {"R = (ABCD)\nρ = (AB), (BCD)\n", "A,B\nB,C,D\n\n"},
      {"{{A,B}, {B,C}}\n", "A,B\nB,C\n\n"},
      {"d = AB, BC\n", "A,B\nB,C\n\n"},
      {"A1A2B, BC1\nA1 -> C1\n", "A1,A2,B\nB,C1\n\nA1->C1\n"},
      {"abc, cd\nab -> c\n", "a,b,c\nc,d\n\na,b->c\n"},
      {"R(ABCDE)\nρ = {ABC, CDE}\nA -> B\n", "A,B,C\nC,D,E\n\nA->B\n"},
      {"R = ABCDE\nd = {ABC, CDE}\n", "A,B,C\nC,D,E\n\n"},
      {"R = {A, B, C, D, E}\nρ = {ABC, CDE}\n", "A,B,C\nC,D,E\n\n"},
      {"R(ABCDE)\nF = {A -> B}\nρ = {ABC, CDE}\n", "A,B,C\nC,D,E\n\nA->B\n"},
      {"R(ABCDE)\nR1(ABC)\nR2(CDE)\n", "A,B,C\nC,D,E\n\n"},
      {"R(ABCD)\nR1(ABC)\nR2(CDE)\n",
       "A,B,C,D\nA,B,C\nC,D,E\n\n"},  // R holds not all: a sub-schema
      {"R = A, B, C\n", "A,B,C\n\n"},
      {"{A, B, C}\n{C; D}\n", "A,B,C\nC,D\n\n"},
      {"Felbontás = {AB, BC}\n", "A,B\nB,C\n\n"},
      {"F = {\n  A -> B,\n  B -> C\n}\nρ = {AB, BC}\n", "A,B\nB,C\n\nA->B\nB->C\n"},
      {"ρ = {\n  AB,\n  BC\n}\n", "A,B\nB,C\n\n"},
      {"AB\nF = {}\n", "A,B\n\n"},
      {"AB, BC\nA -> B, B -> C\n", "A,B\nB,C\n\nA->B\nB->C\n"},
      {"AB, BC\nA -> B, C; B, C -> A;\n", "A,B\nB,C\n\nA->B,C\nB,C->A\n"},
      {"AB, BC\nA->B,\n", "A,B\nB,C\n\nA->B\n"},
      {"\xEF\xBB\xBF"
       "AB\xC2\xA0"
       "\n\tA -> B\n",
       "A,B\n\nA->B\n"},
      {"AAB\nA -> A\n", "A,A,B\n\nA->A\n"},
      {"R1 = ABC; R2 = CD\nA -> B\n", "A,B,C\nC,D\n\nA->B\n"},
      {"R1 = ABC, R2 = CD\n", "A,B,C\nC,D\n\n"},
      {"R1(ABC); R2 = {C, D}, R3 = (D, E);\n", "A,B,C\nC,D\nD,E\n\n"},
      {"R(ABCD)\nR1 = ABC; R2 = CD\n", "A,B,C\nC,D\n\n"},
      {"R(ABCD)\nF = {A -> B}\nR1(ABC)\nR2(CD)\nC -> D\n", "A,B,C\nC,D\n\nA->B\nC->D\n"},
  };
  for (const SameCase& c : cases) {
    SCOPED_TRACE(c.sheet);
    // The reading is checked against two references: the standard parser's view of the
    // counterpart, and the counterpart's text itself.
    const LettersReading reading = read_letters(c.sheet);
    // Must stop the test here, since the input is of no use after an error; the message is built
    // only when the assertion fails, so the error is there to dereference.
    ASSERT_FALSE(reading.error) << letters_error_message(*reading.error, Language::en);
    Decomposition decomposition;
    DependencySet dependencies;
    parse_input(c.standard, decomposition, dependencies);
    EXPECT_EQ(reading.input.decomposition, decomposition);
    EXPECT_EQ(reading.input.dependencies, dependencies);
    EXPECT_EQ(standard_text(reading.input), c.standard);
    // Written as a sheet, it reads back the same.
    const std::optional<std::string> sheet = letters_text(reading.input);
    // letters_text gives no value for inputs the notation cannot express, so this has to hold
    // before the sheet is dereferenced below.
    ASSERT_TRUE(sheet);
    const LettersReading again = read_letters(*sheet);
    ASSERT_FALSE(again.error) << *sheet;
    EXPECT_EQ(again.input.decomposition, decomposition) << *sheet;
    EXPECT_EQ(again.input.dependencies, dependencies) << *sheet;
    // The standard text has no place for the relation, so this round trip is the one check here
    // that it survives: R(ABCDE) has to be written into the sheet and recognised again as the
    // relation.
    EXPECT_EQ(again.input.relation, reading.input.relation) << *sheet;
  }
}

// With multivalued dependencies asked for, "->>" and "↠" are their arrows
// wherever "->" and "→" may stand; the standard text and the sheet written
// from a reading read back the same.
TEST(LettersReader, MultivaluedDependenciesWhenAskedFor) {
  // The standard text lists functional dependencies before multivalued ones, whatever their order
  // in the sheet: A ↠ B, B -> C comes out as B->C and then A->>B.
  const SameCase cases[] = {
      {"ρ = {ABC, CDE}\nF = {AB -> C, C ->> DE}\n", "A,B,C\nC,D,E\n\nA,B->C\nC->>D,E\n"},
      {"ABC, CDE\nC ↠ D; AB → C\n", "A,B,C\nC,D,E\n\nA,B->C\nC->>D\n"},
      {"R(ABCD)\nR1(AB)\nR2(ACD)\nA ->> B\nA ->> CD\n", "A,B\nA,C,D\n\nA->>B\nA->>C,D\n"},
      {"AB, BC\nF = {\n  A ↠ B,\n  B -> C\n}\n", "A,B\nB,C\n\nB->C\nA->>B\n"},
      {"AB, BC\nAB ->> B\n", "A,B\nB,C\n\nA,B->>B\n"},
  };
  // The standard parser gives lists of attribute ids here while the reading holds names, so the
  // ids of list i are turned back into names, in their order, before the two are compared.
  auto names = [](const InternedInput& input, const IdLists& lists, std::size_t i) {
    AttributeList list;
    for (AttributeId a : lists[i])
      list.emplace_back(input.name(a));
    return list;
  };
  for (const SameCase& c : cases) {
    SCOPED_TRACE(c.sheet);
    const LettersReading reading = read_letters(c.sheet, DependencyKinds::with_multivalued);
    ASSERT_FALSE(reading.error) << letters_error_message(*reading.error, Language::en);
    EXPECT_EQ(standard_text(reading.input), c.standard);
    const InternedInput standard =
        parse_input(c.standard, false, nullptr, DependencyKinds::with_multivalued);
    // The loop below indexes both lists with the same m, so a difference in size must end the test
    // first.
    ASSERT_EQ(standard.mvd_lhs.size(), reading.input.multivalued.size());
    for (std::size_t m = 0; m < standard.mvd_lhs.size(); ++m) {
      EXPECT_EQ(names(standard, standard.mvd_lhs, m), reading.input.multivalued[m].lhs);
      EXPECT_EQ(names(standard, standard.mvd_rhs, m), reading.input.multivalued[m].rhs);
    }
    // Multivalued dependencies are kept apart from the functional ones: for AB -> C, C ->> DE both
    // sides of this comparison are 1.
    EXPECT_EQ(standard.dependency_count(), reading.input.dependencies.size());
    const std::optional<std::string> sheet = letters_text(reading.input);
    ASSERT_TRUE(sheet);
    const LettersReading again = read_letters(*sheet, DependencyKinds::with_multivalued);
    ASSERT_FALSE(again.error) << *sheet;
    EXPECT_EQ(again.input.decomposition, reading.input.decomposition) << *sheet;
    EXPECT_EQ(again.input.dependencies, reading.input.dependencies) << *sheet;
    EXPECT_EQ(again.input.multivalued, reading.input.multivalued) << *sheet;
  }

  const LettersReading lines =
      read_letters("AB, BC\nF = {A -> B;\n B ->> C}\nA ↠ C\n", DependencyKinds::with_multivalued);
  ASSERT_FALSE(lines.error);
  EXPECT_EQ(lines.input.dependency_lines, (std::vector<std::size_t>{2}));
  EXPECT_EQ(lines.input.multivalued_lines, (std::vector<std::size_t>{3, 4}));

  // Their sides need names as a functional one's do.
  struct Wrong {
    const char* sheet;
    std::size_t column;
    LettersProblem problem;
    const char* found;
  };
  const Wrong wrong[] = {
      {"AB\n ->> B\n", 2, LettersProblem::expected_left_side, "->>"},
      {"AB\nA ->>\n", 6, LettersProblem::expected_right_side, ""},
      {"AB\nA ↠ ; B -> A\n", 5, LettersProblem::expected_right_side, ";"},
  };
  for (const Wrong& w : wrong) {
    const LettersReading reading = read_letters(w.sheet, DependencyKinds::with_multivalued);
    ASSERT_TRUE(reading.error) << w.sheet;
    EXPECT_EQ(reading.error->line, 2U) << w.sheet;
    EXPECT_EQ(reading.error->column, w.column) << w.sheet;
    EXPECT_EQ(reading.error->problem, w.problem) << w.sheet;
    EXPECT_EQ(reading.error->found, w.found) << w.sheet;
  }

  // Not asked for, the sheets read as before: "->>" is an arrow and a '>'.
  const LettersReading plain = read_letters("AB\nA ->> B\n");
  ASSERT_TRUE(plain.error);
  EXPECT_EQ(plain.error->problem, LettersProblem::unexpected_character);
  EXPECT_EQ(plain.error->found, ">");
  EXPECT_TRUE(read_letters("AB\nA ↠ B\n").error);
}

// D1 shows that a digit belongs to the letter before it, so BCD1 needs no separators to be read
// back as B, C and D1.
TEST(LettersReader, WritesSheets) {
  LettersInput input;
  input.relation = {"A", "B", "C", "D1"};
  input.decomposition = {{"A", "B"}, {"B", "C", "D1"}};
  input.dependencies = {{{"A"}, {"B"}, 0}, {{"B", "C"}, {"D1", "A"}, 0}};
  EXPECT_EQ(letters_text(input), "R(ABCD1)\nρ = {AB, BCD1}\nF = {A → B, BC → D1A}\n");
  input.relation.clear();
  input.dependencies.clear();
  // Without a relation the R line is left out, but an empty set of dependencies is still written,
  // as F = {}.
  EXPECT_EQ(letters_text(input), "ρ = {AB, BCD1}\nF = {}\n");
  // Names that would not come back as one attribute get no sheet at all: AB, for example, would be
  // read as A and B. The name is put in the second sub-schema, so the writer has to look past the
  // first.
  for (const char* name : {"", "AB", "1", "Á", "A_"}) {
    LettersInput odd = input;
    odd.decomposition[1][0] = name;
    EXPECT_FALSE(letters_text(odd)) << name;
  }
  // An input without sub-schemas has no sheet either, which matches the reader's refusal of a
  // sheet without a decomposition.
  EXPECT_FALSE(letters_text(LettersInput{}));
}

TEST(LettersReader, NotesTheRelationAndTheLinesOfDependencies) {
  const LettersReading reading =
      read_letters("R(ABCDE)\n\nF = {A -> B; C -> D,\n     E -> A}\n\nρ = {ABC, CDE}\nB -> E\n");
  ASSERT_FALSE(reading.error);
  EXPECT_EQ(reading.input.relation, (AttributeList{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(reading.input.dependency_lines, (std::vector<std::size_t>{3, 3, 4, 7}));
  EXPECT_TRUE(read_letters("ABC\nCD\n").input.relation.empty());
}

// Line and column start at 1 and the column counts characters: in ρ = {AB, 1C} the digit is at
// column 10, though ρ takes two bytes. The found text is that of the offending token, or empty
// where the line ended too early.
struct ErrorCase {
  const char* sheet;
  std::size_t line;
  std::size_t column;
  LettersProblem problem;
  const char* found;
};

TEST(LettersReader, ErrorsSayWhereAndWhat) {
  using P = LettersProblem;
  // Some neighbouring cases differ in little but the place or kind reported. A -> B, C, D -> E is
  // refused at its second comma, column 10, because C could belong to the right side before it or
  // the left side after it. R(ABC) beside CDE lacks attributes, while R(ABCDEF) beside ABC and CDE
  // has one too many; both are reported at R, not at the sub-schemas.
  const ErrorCase cases[] = {
      {"", 1, 1, P::no_decomposition, ""},
      {"A -> B\n", 1, 1, P::no_decomposition, ""},
      {"AB\nA => B\n", 2, 3, P::not_an_arrow, "=>"},
      {"AB\nA ⇒ B\n", 2, 3, P::not_an_arrow, "⇒"},
      {"AB\nA - B\n", 2, 3, P::not_an_arrow, "-"},
      {"AB\nA -> B: C\n", 2, 7, P::unexpected_character, ":"},
      {"AB\nA -> ρ\n", 2, 6, P::expected_attribute, "ρ"},
      {"AB\nA1x2_ -> B\n", 2, 5, P::expected_attribute, "_"},
      {"ρ = {AB, 1C}\n", 1, 10, P::expected_attribute, "1"},
      {"AB\n -> B\n", 2, 2, P::expected_left_side, "->"},
      {"AB\nA ->\n", 2, 5, P::expected_right_side, ""},
      {"AB\nA -> ; B -> C\n", 2, 6, P::expected_right_side, ";"},
      {"AB\nA -> B C -> D\n", 2, 8, P::expected_separator, "C"},
      {"AB\nA -> B -> C\n", 2, 8, P::expected_separator, "->"},
      {"AB\nA -> B, C, D -> E\n", 2, 10, P::ambiguous_comma, ","},
      {"AB\nA -> B; C; D -> E\n", 2, 9, P::no_arrow, "C"},
      {"AB\nA -> B; C\n", 2, 9, P::no_arrow, "C"},
      {"AB\nC; A -> B\n", 2, 1, P::no_arrow, "C"},
      {"ABC CDE\n", 1, 5, P::blank_in_schema, "CDE"},
      {"A1A2B\nB C1\n", 2, 3, P::blank_in_schema, "C1"},
      {"AB,,BC\n", 1, 4, P::expected_schema, ","},
      {"AB\n{A -> B\n", 2, 1, P::not_closed, "{"},
      {"R1(AB\nA -> B\n", 1, 3, P::not_closed, "("},
      {"R1(AB}\n", 1, 3, P::not_closed, "("},
      {"AB)\n", 1, 3, P::not_opened, ")"},
      {"AB\nF = {A -> B} C\n", 2, 14, P::expected_end, "C"},
      {"R1()\n", 1, 4, P::expected_attribute, ")"},
      {"R1(AB) CD\n", 1, 8, P::expected_schema_separator, "CD"},
      {"ρ = {AB, BC}\nd = {CD, DE}\n", 2, 1, P::second_decomposition, "d"},
      {"R(ABC)\nS(AB)\nρ = {AB, BC}\n", 1, 1, P::outside_decomposition, "R"},
      {"ρ = {AB, BC}\nCD\n", 2, 1, P::outside_decomposition, "CD"},
      {"R(ABCDE)\nρ = {ABC, CD}\n", 1, 1, P::relation_has_more, "R"},
      {"R(ABC)\nρ = {ABC, CDE}\n", 1, 1, P::relation_lacks, "R"},
      {"R(ABCDEF)\nR1(ABC)\nR2(CDE)\n", 1, 1, P::relation_has_more, "R"},
      {"R1 = \n", 1, 6, P::expected_schema, ""},
      {"AB\r\nA -> B\n", 1, 3, P::unexpected_character, "\r"},
      // A line that lost its arrow after the dependencies is no sub-schema.
      {"R1 = ABC\nR2 = CD\nA -> B\nC\n", 4, 1, P::schema_after_dependencies, "C"},
      {"AB\nF = {A -> B}\n\nBC, CD\n", 4, 1, P::schema_after_dependencies, "BC"},
      {"ρ = {AB, BC}\nA -> B\nCD\n", 3, 1, P::schema_after_dependencies, "CD"},
      {"R1 = A, B, C; R2 = CD\n", 1, 9, P::expected_named_schema, "B"},
      {"ABC, R2 = CD\n", 1, 1, P::expected_named_schema, "ABC"},
      {"R = ABCD, ρ = {AB, CD}\n", 1, 11, P::group_not_alone, "ρ"},
      {"R1 = ABC R2 = CD\n", 1, 10, P::expected_schema_separator, "R2"},
      {"R1 = ABC; R2 = \n", 1, 16, P::expected_schema, ""},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.sheet);
    const LettersReading reading = read_letters(c.sheet);
    ASSERT_TRUE(reading.error);
    EXPECT_EQ(reading.error->line, c.line);
    EXPECT_EQ(reading.error->column, c.column);
    EXPECT_EQ(reading.error->problem, c.problem);
    EXPECT_EQ(reading.error->found, c.found);
    // A failed reading must not hand over sub-schemas read before the fault: in the sheet where CD
    // follows ρ = {AB, BC}, AB and BC were well formed, yet the decomposition is empty.
    EXPECT_TRUE(reading.input.decomposition.empty());
  }
}

TEST(LettersReader, MessagesNameThePlaceAndTheDifference) {
  const LettersReading blank = read_letters("ABC CDE\n");
  ASSERT_TRUE(blank.error);
  EXPECT_EQ(letters_error_message(*blank.error, Language::en),
            "line 1, column 5: a blank inside a sub-schema: write ABC, CDE for two sub-schemas, "
            "ABCDE for one");
  const LettersReading more = read_letters("R(ABCDEG)\nρ = {ABC, CD}\n");
  ASSERT_TRUE(more.error);
  // The detail lists the relation's attributes that no sub-schema has: ABCDEG without ABC and CD
  // leaves E and G. The message ends with this list.
  EXPECT_EQ(more.error->detail, "E, G");
  EXPECT_EQ(letters_error_message(*more.error, Language::hu),
            "1. sor, 1. oszlop: a reláció attribútumai közül egyik részsémában sincs: E, G");
  const LettersReading lost = read_letters("AB\n\nA -> B\nB -> A\nBC\n");
  ASSERT_TRUE(lost.error);
  EXPECT_EQ(letters_error_message(*lost.error, Language::en),
            "line 5, column 1: a line without an arrow (->) after the dependencies of line 3: a "
            "dependency needs an arrow, and the decomposition's sub-schemas stand together, "
            "before or after the dependencies");
  const LettersReading arrow = read_letters("AB\nA ->\n");
  ASSERT_TRUE(arrow.error);
  EXPECT_EQ(letters_error_message(*arrow.error, Language::en),
            "line 2, column 5: expected a right side after the arrow");
}

// Inputs far longer than any sheet, each read whole: one dependency closed
// by half a million separators, many dependencies on one line and on lines
// of their own, many sub-schemas.
TEST(LettersReader, ReadsLongInputsWhole) {
  // The separator cases repeat one character 500,000 times; the cases that repeat whole
  // dependencies or sub-schemas use a tenth of that, 50,000.
  constexpr std::size_t kCount = 500'000;
  constexpr std::size_t kMany = kCount / 10;
  auto repeated = [](std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
      text += piece;
    return text;
  };
  const FunctionalDependency a_b{{"A"}, {"B"}, 0};
  const FunctionalDependency b_c{{"B"}, {"C"}, 0};
  const Decomposition ab_bc{{"A", "B"}, {"B", "C"}};
  Decomposition many_schemas(kMany, {"A", "B"});
  many_schemas.push_back({"B", "C"});
  std::vector<std::size_t> own_lines(kMany);
  std::iota(own_lines.begin(), own_lines.end(), 2);
  struct LongCase {
    std::string sheet;
    Decomposition decomposition;
    DependencySet dependencies;
    std::vector<std::size_t> lines;
  };
  const LongCase cases[] = {
      {"ρ = {AB, BC}\nF = {A -> B" + repeated(";", kCount) + "}\n", ab_bc, {a_b}, {2}},
      {"ρ = {AB, BC}\nF = {A -> B" + repeated("\n", kCount) + "}\n", ab_bc, {a_b}, {2}},
      {"ρ = {AB, BC}\nF = {A -> B" + repeated("\n", kCount) + "B -> C}\n",
       ab_bc,
       {a_b, b_c},
       {2, 2 + kCount}},
      {"ρ = {AB, BC}\nA -> B" + repeated(";", kCount) + "\n", ab_bc, {a_b}, {2}},
      {"ρ = {AB, BC}\nF = {" + repeated("A -> B, ", kMany) + "B -> C}\n", ab_bc,
       [&] {
         // Duplicates are expected to stay: the list holds A -> B kMany times and B -> C last, in
         // the order of the sheet.
         DependencySet all(kMany, a_b);
         all.push_back(b_c);
         return all;
       }(),
       std::vector<std::size_t>(kMany + 1, 2)},
      {"ρ = {AB, BC}\n" + repeated("A -> B\n", kMany), ab_bc, DependencySet(kMany, a_b), own_lines},
      {"ρ = {" + repeated("AB, ", kMany) + "BC}\n", many_schemas, {}, {}},
  };
  for (const LongCase& c : cases) {
    // The sheets run to hundreds of thousands of bytes, so the trace shows just their start.
    SCOPED_TRACE(c.sheet.substr(0, 24));
    const LettersReading reading = read_letters(c.sheet);
    ASSERT_FALSE(reading.error) << letters_error_message(*reading.error, Language::en);
    EXPECT_EQ(reading.input.decomposition, c.decomposition);
    EXPECT_EQ(reading.input.dependencies, c.dependencies);
    EXPECT_EQ(reading.input.dependency_lines, c.lines);
  }
}

// An empty list of sets stands for blank text, which is a valid answer and not an error.
struct SetsCase {
  const char* text;
  std::vector<AttributeList> sets;
};

TEST(LettersReader, ReadsKeysAsStudentsWriteThem) {
  // Braces decide how single letters are grouped: A, C is two sets of one attribute, while {A, C}
  // is one set of two. With longer words the outer braces merely enclose the list, so {AB, CD} is
  // two sets.
  const SetsCase cases[] = {
      {"AB, CD", {{"A", "B"}, {"C", "D"}}},
      {"{A,B}, {C,D}", {{"A", "B"}, {"C", "D"}}},
      {"{A, B} {C, D}", {{"A", "B"}, {"C", "D"}}},
      {"{AB, CD}", {{"A", "B"}, {"C", "D"}}},
      {"{{A,B},{C,D}}", {{"A", "B"}, {"C", "D"}}},
      {"(A, B), (C, D)", {{"A", "B"}, {"C", "D"}}},
      {"AB; CD;", {{"A", "B"}, {"C", "D"}}},
      {"A, C", {{"A"}, {"C"}}},
      {"{A, C}", {{"A", "C"}}},
      {"A1B", {{"A1", "B"}}},
      {"  \n", {}},
      {"", {}},
  };
  for (const SetsCase& c : cases) {
    std::optional<LettersError> error;
    EXPECT_EQ(read_attribute_sets(c.text, error), c.sets) << c.text;
    EXPECT_FALSE(error) << c.text;
  }
  // An empty result alone does not tell failure from blank text, so the error has to be set as
  // well; it is declared afresh for each text so that none is left over from the one before.
  for (const char* bad : {"AB CD", "AB,,CD", "A -> B", "K = AB", "{AB", "A+B"}) {
    std::optional<LettersError> error;
    EXPECT_TRUE(read_attribute_sets(bad, error).empty()) << bad;
    ASSERT_TRUE(error) << bad;
  }
  std::optional<LettersError> error;
  // The result is dropped because the error is what matters here. The same fault in a sheet is
  // worded for sub-schemas; this message speaks of keys.
  read_attribute_sets("AB CD", error);
  ASSERT_TRUE(error);
  EXPECT_EQ(letters_error_message(*error, Language::en),
            "line 1, column 4: a blank between letters: write AB, CD for two keys, ABCD for one");
}

}  // namespace

}  // namespace fdpreserve::formats
