/*
 * Pins down how file bytes become sub-schemas and dependencies, from the newline conversion
 * through parsing to the noted line numbers. The tests run tables of literal inputs through the
 * reader's functions and compare whole results. Where a case starts from raw file bytes,
 * text_from_file_bytes runs before parse_input, which expects its text already converted.
 * Multivalued arrows are read twice, once with the functional kind alone and once with both kinds,
 * so that the first reading is held fixed while the second is tested. No state passes from one
 * test to the next.
 */
#include "formats/reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fdpreserve::formats {
using namespace core;

namespace {

using L = AttributeList;
using namespace std::string_literals;

// The third member is 0, as in what make_dependency builds, so that expected and parsed
// dependencies can be compared as whole values.
FunctionalDependency fd(L lhs, L rhs) {
  return FunctionalDependency{lhs, rhs, 0};
}

// One input with both of its expected results. The bytes are those of a file before conversion,
// which lets a case hold carriage returns and 0x1A.
struct ParseCase {
  const char* name;
  std::string file_bytes;
  Decomposition decomposition;
  DependencySet dependencies;
};

TEST(ParseInput, Cases) {
  // Several cases turn on small differences. A trailing comma adds no name, yet ",A,,B," gives "",
  // "A", "", "B". In the arrow forms a lone '-' or '>' parts names but not sides: "A-B" puts A and
  // B on the left and leaves the right empty, while "A->B->E" splits at the first arrow and keeps
  // "B->E" as one name.
  const ParseCase cases[] = {
      {"well-formed file with blanks, a trailing comma and ignored rest",
       "\n  A, B ,E\nE,G,\n\nA, B -> E\nE->G,A\n\nX->Y\n",
       {{"A", "B", "E"}, {"E", "G"}},
       {fd({"A", "B"}, {"E"}), fd({"E"}, {"G", "A"})}},
      {"CR LF line ends read like LF",
       "\r\n  A, B ,E\r\nE,G,\r\n\r\nA, B -> E\r\nE->G,A\r\n\r\nX->Y\r\n",
       {{"A", "B", "E"}, {"E", "G"}},
       {fd({"A", "B"}, {"E"}), fd({"E"}, {"G", "A"})}},
      {"leading and doubled commas give empty names", ",A,,B,\n\n", {{"", "A", "", "B"}}, {}},
      {"blank name stays one name", "my attr , x\n\n", {{"my attr", "x"}}, {}},
      {"line of blanks inside the decomposition is an empty schema",
       "A\n \t\nB\n\nA->B\n",
       {{"A"}, {}, {"B"}},
       {fd({"A"}, {"B"})}},
      {"two empty lines end the dependencies before they begin", "A\n\n\nA->B\n", {{"A"}}, {}},
      {"line of blanks inside the dependencies has two empty sides",
       "A\n\nA->B\n  \nB->A\n",
       {{"A"}},
       {fd({"A"}, {"B"}), fd({}, {}), fd({"B"}, {"A"})}},
      {"arrow forms",
       "S\n\n->B\nA->\nA\nA-B\nA>B\nA->B->E\nA->,B\nA->\tB\nA,->B\n A , B->E",
       {{"S"}},
       {fd({}, {"B"}), fd({"A"}, {}), fd({"A"}, {}), fd({"A", "B"}, {}), fd({"A", "B"}, {}),
        fd({"A"}, {"B->E"}), fd({"A"}, {"B"}), fd({"A"}, {"B"}), fd({"A"}, {"B"}),
        fd({"A", "B"}, {"E"})}},
      {"last schema line without a line feed becomes a dependency",
       "A,B\nE,G",
       {{"A", "B"}},
       {fd({"E", "G"}, {})}},
      {"last schema line with a line feed stays a schema",
       "A,B\nE,G\n",
       {{"A", "B"}, {"E", "G"}},
       {}},
      {"single line without a line feed", "A->B", {}, {fd({"A"}, {"B"})}},
      {"blanks only", " \t\n\n ", {}, {fd({}, {})}},
      {"empty file", "", {}, {}},
      {"text ends at 0x1A", "A\n\nA->B\x1A\nB->C\n", {{"A"}}, {fd({"A"}, {"B"})}},
      {"0x1A first",
       "\x1A"
       "A\n\nA->B\n",
       {},
       {}},
      {"lone carriage return is a byte",
       "A\rB\n\nA\r->B\r\r\n",
       {{"A\rB"}},
       {fd({"A\r"}, {"B\r"})}},
      {"NUL and high bytes pass unchanged",
       "\xE1\0rv,\xFF\n\n\xE1\0rv->\xFF\n"s,
       {{"\xE1\0rv"s, "\xFF"}},
       {fd({"\xE1\0rv"s}, {"\xFF"})}},
  };
  for (const ParseCase& c : cases) {
    // The conversion works in place and the cases are const, so each one is copied first.
    std::string text = c.file_bytes;
    text_from_file_bytes(text);
    Decomposition decomposition;
    DependencySet dependencies;
    // This overload appends, hence the fresh, empty containers for each case.
    parse_input(text, decomposition, dependencies);
    EXPECT_EQ(decomposition, c.decomposition) << c.name;
    EXPECT_EQ(dependencies, c.dependencies) << c.name;
  }
}

// The names of list i of `lists`.
L names_of(const InternedInput& input, const IdLists& lists, std::size_t i) {
  // Turns ids back into names in list order, so that expectations can be written as text and do
  // not depend on how ids were handed out.
  L names;
  for (AttributeId a : lists[i])
    names.emplace_back(input.name(a));
  return names;
}

// One dependency line with its two readings. An empty as_multivalued means that the line must stay
// functional even when both kinds are asked for.
struct KindsCase {
  const char* line;
  FunctionalDependency as_functional;  // what the programs' own format makes of it
  // With multivalued dependencies: the multivalued one, or none when the
  // line stays functional.
  std::optional<MultivaluedDependency> as_multivalued;
};

// A dependency line read with the functional kind alone and with the
// multivalued one too: the first reading is the format's as it was.
TEST(ParseInput, MultivaluedArrowsOnlyWhenAskedFor) {
  // The lines near the border matter most. "A->>>B" stays functional because a third '>' follows,
  // and "A->B ↠ C" because a '-' comes before the "↠", which then remains part of the right side's
  // name. With the functional kind alone "↠" is no arrow at all, so "A ↠ B, C" is two names on the
  // left.
  const KindsCase cases[] = {
      {"A,B->>C,D", fd({"A", "B"}, {"C", "D"}), MultivaluedDependency{{"A", "B"}, {"C", "D"}}},
      {" A , B ->> C ", fd({"A", "B"}, {"C"}), MultivaluedDependency{{"A", "B"}, {"C"}}},
      {"A \xE2\x86\xA0 B, C", fd({"A \xE2\x86\xA0 B", "C"}, {}),
       MultivaluedDependency{{"A"}, {"B", "C"}}},
      {"A,B\xE2\x86\xA0"
       "C",
       fd({"A",
           "B\xE2\x86\xA0"
           "C"},
          {}),
       MultivaluedDependency{{"A", "B"}, {"C"}}},
      {"->>B", fd({}, {"B"}), MultivaluedDependency{{}, {"B"}}},
      {"A->>", fd({"A"}, {}), MultivaluedDependency{{"A"}, {}}},
      {"\xE2\x86\xA0 B", fd({"\xE2\x86\xA0 B"}, {}), MultivaluedDependency{{}, {"B"}}},
      {"A,->> ,B", fd({"A"}, {"B"}), MultivaluedDependency{{"A"}, {"B"}}},
      {"A->>B->C", fd({"A"}, {"B->C"}), MultivaluedDependency{{"A"}, {"B->C"}}},
      {"A ->> B \xE2\x86\xA0 C", fd({"A"}, {"B \xE2\x86\xA0 C"}),
       MultivaluedDependency{{"A"}, {"B \xE2\x86\xA0 C"}}},
      {"A->>>B", fd({"A"}, {"B"}), std::nullopt},
      {"A->B", fd({"A"}, {"B"}), std::nullopt},
      {"A->B \xE2\x86\xA0 C", fd({"A"}, {"B \xE2\x86\xA0 C"}), std::nullopt},
      {"A>>B", fd({"A"}, {"B"}), std::nullopt},
  };
  for (const KindsCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The schema S and the empty line put the tested line in the dependency section. At the top of
    // the file, ended by a line feed, it would be read as a schema instead.
    const std::string text = std::string("S\n\n") + c.line + "\n";
    Decomposition decomposition;
    DependencySet dependencies;
    parse_input(text, decomposition, dependencies);
    // The whole set is compared, so a line that gave two dependencies would fail too.
    EXPECT_EQ(dependencies, DependencySet{c.as_functional});
    const InternedInput input =
        parse_input(text, /*note_lines=*/false, nullptr, DependencyKinds::with_multivalued);
    if (c.as_multivalued) {
      // A multivalued line must leave the functional lists empty; it is not counted under both
      // kinds.
      EXPECT_EQ(input.dependency_count(), 0U);
      // ASSERT rather than EXPECT, since the lines below index element 0 and must not run on an
      // empty list.
      ASSERT_EQ(input.mvd_lhs.size(), 1U);
      ASSERT_EQ(input.mvd_rhs.size(), 1U);
      EXPECT_EQ(names_of(input, input.mvd_lhs, 0), c.as_multivalued->lhs);
      EXPECT_EQ(names_of(input, input.mvd_rhs, 0), c.as_multivalued->rhs);
    } else {
      EXPECT_EQ(input.mvd_lhs.size(), 0U);
      ASSERT_EQ(input.dependency_count(), 1U);
      EXPECT_EQ(names_of(input, input.lhs, 0), c.as_functional.lhs);
      EXPECT_EQ(names_of(input, input.rhs, 0), c.as_functional.rhs);
    }
  }
}

// Both kinds in one file keep their order within each kind and their lines;
// a line of blanks is still a functional dependency with empty sides.
TEST(ParseInput, MultivaluedDependenciesNoteTheirLines) {
  const std::string text = "A,B\nB,C\n\nA->B\nB->>C\n \nA \xE2\x86\xA0 C\nC->A\nX->>Y";
  const InternedInput input =
      parse_input(text, /*note_lines=*/true, nullptr, DependencyKinds::with_multivalued);
  EXPECT_EQ(input.dependency_lines, (std::vector<std::size_t>{4, 6, 8}));
  EXPECT_EQ(input.mvd_lines, (std::vector<std::size_t>{5, 7, 9}));
  ASSERT_EQ(input.mvd_lhs.size(), 3U);
  const std::pair<L, L> multivalued[] = {{{"B"}, {"C"}}, {{"A"}, {"C"}}, {{"X"}, {"Y"}}};
  for (std::size_t m = 0; m < 3; ++m) {
    EXPECT_EQ(names_of(input, input.mvd_lhs, m), multivalued[m].first);
    EXPECT_EQ(names_of(input, input.mvd_rhs, m), multivalued[m].second);
  }
  ASSERT_EQ(input.dependency_count(), 3U);
  // Index 1 is the line of blanks, the second functional dependency; index 2 below is "C->A".
  EXPECT_EQ(names_of(input, input.lhs, 1), L{});
  EXPECT_EQ(names_of(input, input.rhs, 2), L{"A"});
  EXPECT_TRUE(
      parse_input(text, false, nullptr, DependencyKinds::with_multivalued).mvd_lines.empty());
}

TEST(ParseInput, DependencyLinesCountEveryLineOfTheFile) {
  const std::pair<std::string, std::vector<std::size_t>> cases[] = {
      {"\n  A, B ,E\nE,G,\n\nA, B -> E\nE->G,A\n\nX->Y\n", {5, 6}},
      {"\r\n  A, B ,E\r\nE,G,\r\n\r\nA, B -> E\r\nE->G,A\r\n", {5, 6}},
      {"A\n\nA->B\n  \nB->A\n", {3, 4, 5}},
      {"\n\n \nA\n\nB->C", {6}},
      {"A,B\nE,G", {2}},
      {"A->B", {1}},
      {" \t\n\n ", {3}},
      {"A\n\n", {}},
  };
  for (const auto& [bytes, lines] : cases) {
    std::string text = bytes;
    text_from_file_bytes(text);
    EXPECT_EQ(parse_input(text, /*note_lines=*/true).dependency_lines, lines) << bytes;
    // Without note_lines the list stays empty even though the same dependencies are parsed.
    EXPECT_TRUE(parse_input(text).dependency_lines.empty());
  }
}

TEST(TextFromFileBytes, DropsCarriageReturnBeforeLineFeedAndStopsAt1A) {
  // Just the one carriage return that touches the line feed goes: "\r\r\n" becomes "\r\n" and is
  // not shortened again. In "A\r\x1A\n" the carriage return stays, since 0x1A follows it and ends
  // the text.
  const std::pair<std::string, std::string> cases[] = {
      {"A\r\nB", "A\nB"}, {"A\rB\r\r\n", "A\rB\r\n"}, {"A\r", "A\r"}, {"A\r\x1A\n", "A\r"},
      {"\x1A", ""},       {"AB\x1A\x1A", "AB"},
  };
  for (const auto& [bytes, text] : cases) {
    std::string converted = bytes;
    text_from_file_bytes(converted);
    EXPECT_EQ(converted, text);
  }
}

TEST(TrimBlanks, RemovesSpaceTabAndLineFeedAtBothEndsOnly) {
  // Carriage return and form feed are not blanks here, so "\rA\f" is unchanged. Text made of
  // blanks alone shrinks to nothing, and empty text is accepted.
  const std::pair<std::string, std::string> cases[] = {
      {" ", ""}, {"A ", "A"}, {"\t A B\n", "A B"}, {"\rA\f", "\rA\f"}, {" \n\t ", ""}, {"", ""},
  };
  for (const auto& [before, after] : cases) {
    std::string text = before;
    trim_blanks(text);
    EXPECT_EQ(text, after);
  }
}

}  // namespace

}  // namespace fdpreserve::formats
