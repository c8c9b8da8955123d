#include "formats/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fdpreserve::formats {
using namespace core;

namespace {

using L = AttributeList;
using namespace std::string_literals;

FunctionalDependency fd(L lhs, L rhs) {
  return FunctionalDependency{lhs, rhs, 0};
}

struct ParseCase {
  const char* name;
  std::string file_bytes;
  Decomposition decomposition;
  DependencySet dependencies;
};

TEST(ParseInput, Cases) {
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
    std::string text = c.file_bytes;
    text_from_file_bytes(text);
    Decomposition decomposition;
    DependencySet dependencies;
    parse_input(text, decomposition, dependencies);
    EXPECT_EQ(decomposition, c.decomposition) << c.name;
    EXPECT_EQ(dependencies, c.dependencies) << c.name;
  }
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
    EXPECT_TRUE(parse_input(text).dependency_lines.empty());
  }
}

TEST(TextFromFileBytes, DropsCarriageReturnBeforeLineFeedAndStopsAt1A) {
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
