/*
 * Compares the written result byte for byte with expected text, both through a string stream and
 * as bytes in memory. The table of cases concentrates on empty schemas, empty dependency sides and
 * empty names, where separators and line ends drop out. Further tests cover carriage returns
 * inside names and the exact bytes of the verdict words.
 */
#include "formats/writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace fdpreserve::formats {
using namespace core;

namespace {

using L = AttributeList;

FunctionalDependency fd(L lhs, L rhs) {
  return FunctionalDependency{lhs, rhs, 0};
}

// Takes the overload for string content, which interns its input and passes it on to the stream
// writer. A failed write is reported, but the text stored so far is still returned.
std::string written(bool verdict, const Decomposition& decomposition,
                    const DependencySet& dependencies) {
  std::ostringstream file;
  EXPECT_TRUE(write_result_to(file, verdict, decomposition, dependencies));
  return file.str();
}

std::string with_crlf(const std::string& text) {
  std::string converted;
  for (char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

TEST(WriteResult, Format) {
  // Spelled out here instead of taken from the header's constants, so that a change to those makes
  // the cases fail.
  const std::string yes = "f\xFCgg\xF5s\xE9g\xF5rz\xF5";
  const std::string no = "nem " + yes;
  struct Case {
    const char* name;
    bool verdict;
    Decomposition decomposition;
    DependencySet dependencies;
    std::string expected;
  };
  // With both inputs empty, the two separator line ends remain, hence "\n\n" before the verdict.
  // After an empty right side no line end is written: "A->" stays in the line buffer, and the
  // separator's line end then closes that line instead of making an empty one.
  const Case cases[] = {
      {"worked example",
       true,
       {{"A", "B", "E"}, {"E", "G"}},
       {fd({"A"}, {"B", "E"}), fd({"E"}, {"G"})},
       "A,B,E\nE,G\n\nA->B,E\nE->G\n\n" + yes + "\n"},
      {"not preserving", false, {{"A"}}, {fd({"A"}, {"B"})}, "A\n\nA->B\n\n" + no + "\n"},
      {"both empty", true, {}, {}, "\n\n" + yes + "\n"},
      {"empty schema writes nothing", true, {{"A"}, {}, {"B"}}, {}, "A\nB\n\n\n" + yes + "\n"},
      {"empty left side drops the arrow", true, {}, {fd({}, {"B"})}, "\nB\n\n" + yes + "\n"},
      {"empty right side runs on into the next line",
       true,
       {},
       {fd({"A"}, {}), fd({"B"}, {"E"})},
       "\nA->B->E\n\n" + yes + "\n"},
      {"empty right side last: no empty line before the verdict",
       false,
       {},
       {fd({"A"}, {})},
       "\nA->\n" + no + "\n"},
      {"both sides empty write nothing", true, {{"A"}}, {fd({}, {})}, "A\n\n\n" + yes + "\n"},
      {"empty names and repeats keep their separators",
       true,
       {{"A", "", "B", "B"}},
       {fd({"", ""}, {"", "x"})},
       "A,,B,B\n\n,->,x\n\n" + yes + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c.verdict, c.decomposition, c.dependencies), c.expected) << c.name;
    // The same bytes in memory; with CR LF every line end doubles up (no
    // name here holds a line feed, so each one is a line end).
    InternedInput input = intern(c.decomposition, c.dependencies);
    EXPECT_EQ(result_bytes(c.verdict, input, "\n"), c.expected) << c.name;
    EXPECT_EQ(result_bytes(c.verdict, input, "\r\n"), with_crlf(c.expected)) << c.name;
  }
}

// Only the line ends the writer writes become CR LF: a carriage return
// inside a name is a name byte and stays as it is.
TEST(ResultBytes, LoneCarriageReturnInNamesStays) {
  const std::string no = std::string(kNotPreservingWord);
  InternedInput input = intern({{"A\rB", "\r"}}, {fd({"A\rB"}, {"C\r"})});
  // In "\r\r\n" the first carriage return belongs to the name and the second to the line end.
  EXPECT_EQ(result_bytes(false, input, "\r\n"), "A\rB,\r\r\n\r\nA\rB->C\r\r\n\r\n" + no + "\r\n");
  EXPECT_EQ(result_bytes(false, input, "\n"), "A\rB,\r\n\nA\rB->C\r\n\n" + no + "\n");
}

TEST(WriteResult, VerdictWordsAreCodePage1250Bytes) {
  EXPECT_EQ(kPreservingWord, std::string_view("\x66\xFC\x67\x67\xF5\x73\xE9\x67\xF5\x72\x7A\xF5"));
  // "nem " is 4 bytes and the word 12, one per letter; in UTF-8 its five accented letters would
  // take two bytes each.
  EXPECT_EQ(kNotPreservingWord.size(), 16u);
  EXPECT_EQ(kNotPreservingWord.substr(0, 4), "nem ");
  EXPECT_EQ(kNotPreservingWord.substr(4), kPreservingWord);
}

}  // namespace

}  // namespace fdpreserve::formats
