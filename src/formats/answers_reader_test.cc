/*
 * Checks `read_answers` on lines it has to refuse and on texts it has to accept, in both
 * notations. The refusals are a table of single lines, each read alone and judged by the reported
 * column and by the question that was still recognised. The accepting test reads one longer text
 * per notation and compares parsed ids, which are indexes into `kLetters` or `kWords`.
 */
#include "formats/answers_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fdpreserve::formats {
namespace {

// The names of an exercise over A..E with two sub-schemas, and one with
// names of several letters for the standard notation.
const std::vector<std::string> kLetters = {"A", "B", "C", "D", "E"};
// Ids in the standard-notation expectations: Utca 0, Varos 1, Zip 2.
const std::vector<std::string> kWords = {"Utca", "Varos", "Zip"};

struct UnreadableCase {
  bool letters;
  const char* line;
  // For "  FÜGGŐSÉGŐRZŐ: talán" it is 17: two blanks, twelve letters, the colon and a blank come
  // first. Bytes would give 22, as five of the letters take two each. When something is missing at
  // the end of a line, the column is one past it: "lost: A -> " has 11 characters and expects 12.
  std::size_t column;    // 1-based, in characters
  const char* question;  // "" when none was read
};

TEST(AnswersReader, UnreadableLinesGiveTheColumnOfWhatCannotBeRead) {
  const UnreadableCase cases[] = {
      {true, "keys AB", 6, "keys"},
      {true, "kulcs: AB", 1, ""},
      {true, "   cover", 9, "cover"},
      {true, "form 0: 3NF", 6, ""},
      {true, "form R3: 3NF", 7, ""},
      {true, "form 1: 5NF", 9, "form-1"},
      {true, "preserving: maybe", 13, "preserving"},
      {true, "  FÜGGŐSÉGŐRZŐ: talán", 17, "preserving"},
      {true, "lost: A -> Q", 12, "lost"},
      {true, "elvész: A → Q", 13, "lost"},
      {true, "lost: A -> B C -> D", 16, "lost"},
      {true, "lost: A -> B, C, D -> E", 16, "lost"},
      {true, "lost: A -> ", 12, "lost"},
      {true, "cover: AB", 8, "cover"},
      {true, "cover: A => B", 10, "cover"},
      {true, "keys: A#", 8, "keys"},
      {true, "3nf: ABC; CX", 12, "3nf"},
      {true, "bcnf: AB CD", 10, "bcnf"},
      {true, "normálforma   R2   1NF", 20, "form-2"},
      {true, "form 3 3NF", 1, ""},
      {true, "kulcsok: {A,B}, {C,Ő}", 20, "keys"},
      {false, "cover Utca -> Zip", 7, "cover"},
      {false, "keys: Utca, , Zip", 13, "keys"},
      {false, "keys: Utca, Street", 13, "keys"},
      {false, "lost: Utca -> Zip -> Varos", 19, "lost"},
      {false, "cover: Utca Zip", 8, "cover"},
      {false, "lossless: talán", 11, "lossless"},
  };
  for (const UnreadableCase& c : cases) {
    const std::vector<std::string>& names = c.letters ? kLetters : kWords;
    // With two sub-schemas "form R3" is out of range, while "form R2" is read.
    const std::vector<WrittenAnswer> answers = read_answers(c.line, names, 2, c.letters);
    // Has to end the test on failure, because answers[0] is read next.
    ASSERT_EQ(answers.size(), 1U) << c.line;
    const WrittenAnswer& answer = answers[0];
    EXPECT_EQ(answer.column, c.column) << c.line;
    EXPECT_EQ(answer.question ? question_word(*answer.question) : "", c.question) << c.line;
    EXPECT_FALSE(unreadable_message(answer, Language::en).empty()) << c.line;
    EXPECT_FALSE(unreadable_message(answer, Language::hu).empty()) << c.line;
  }
}

TEST(AnswersReader, ReadsBothNotationsAndSkipsComments) {
  const std::string text =
      "\xEF\xBB\xBF# answers\n"
      "\n"
      "  # indented comment\n"
      "Preserving: IGEN\n"
      "lost: A -> B, C -> DE; BA -> C\n"
      "keys: {A,B}, {C,D}\n"
      "Normálforma R2: bcnf\n"
      "fedés: nincs\n"
      "bcnf: AB, CDE # not a comment\n";
  const std::vector<WrittenAnswer> answers = read_answers(text, kLetters, 2, true);
  ASSERT_EQ(answers.size(), 6U);
  EXPECT_EQ(answers[0].line, 4U);
  EXPECT_TRUE(answers[0].yes);
  EXPECT_FALSE(answers[0].column);
  // The one ',' parts B from the next left side C, which makes three dependencies; BA comes back
  // sorted as {0, 1}.
  ASSERT_EQ(answers[1].dependencies.size(), 3U);
  EXPECT_EQ(answers[1].dependencies[1], (IdDependency{{2}, {3, 4}}));
  EXPECT_EQ(answers[1].dependencies[2], (IdDependency{{0, 1}, {2}}));
  EXPECT_EQ(answers[2].sets, (std::vector<std::vector<AttributeId>>{{0, 1}, {2, 3}}));
  EXPECT_EQ(question_word(*answers[3].question), "form-2");
  EXPECT_EQ(answers[3].form, core::NormalForm::boyce_codd);
  EXPECT_TRUE(answers[4].empty);
  // A '#' inside an answer is part of it.
  EXPECT_TRUE(answers[5].column);

  const std::vector<WrittenAnswer> standard = read_answers(
      "lost: Utca, Varos -> Zip; -> Varos\nkeys: Utca, Varos; Zip\n", kWords, 2, false);
  ASSERT_EQ(standard.size(), 2U);
  // A left side may be empty: "-> Varos" gives {} and {1}.
  EXPECT_EQ(standard[0].dependencies, (std::vector<IdDependency>{{{0, 1}, {2}}, {{}, {1}}}));
  EXPECT_EQ(standard[1].sets, (std::vector<std::vector<AttributeId>>{{0, 1}, {2}}));
}

}  // namespace
}  // namespace fdpreserve::formats
