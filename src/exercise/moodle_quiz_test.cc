/*
 * Tests the quiz by reading its XML back and comparing it with answers worked out independently.
 * Small string helpers cut the document into QuizQuestion records, which the tests then walk in
 * the order the quiz writes them. One test checks the categories, one checks the right options
 * against brute-force definitions in both languages, and one checks that each feedback covers its
 * own question. The helpers search for exact strings and are no general XML parser, so a change to
 * the writer's tags or spacing has to be repeated here.
 */
#include "exercise/moodle_quiz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/reference/brute_force.h"
#include "analysis/reference/forms_by_definition.h"
#include "exercise/exercise.h"

namespace fdpreserve::exercise {
using namespace core;

namespace {

// One question of the quiz as Moodle reads it: the text of its elements,
// options with their grades and their text, tags left out.
struct QuizQuestion {
  std::string category;  // the category it goes into
  std::string type;
  std::string name;
  std::string feedback;  // HTML
  std::string single;
  std::string shuffle;
  std::string numbering;
  // Pairs of grade in percent and option text, in document order; wrong options have a grade of
  // zero or below.
  std::vector<std::pair<double, std::string>> options;

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& option : options)
      out.push_back(option.second);
    return out;
  }
  // A positive grade marks a right option, whatever its share, so this works for one-answer and
  // several-answer questions alike.
  std::vector<std::string> right() const {
    std::vector<std::string> out;
    for (const auto& [grade, text] : options) {
      if (grade > 0) out.push_back(text);
    }
    return out;
  }
};

// The text between `open` and the next `close` after `from`; `from` moves
// past it. Empty when there is none.
std::string between(std::string_view xml, std::size_t& from, std::string_view open,
                    std::string_view close) {
  // Returns before touching the position when nothing is found. Once the opening string is found
  // the closing one must follow, as it does in the elements the quiz writes.
  const std::size_t begin = xml.find(open, from);
  if (begin == std::string_view::npos) return {};
  const std::size_t end = xml.find(close, begin + open.size());
  from = end + close.size();
  return std::string(xml.substr(begin + open.size(), end - begin - open.size()));
}

// The text between the first `open` and the `close` after it.
std::string first(std::string_view xml, std::string_view open, std::string_view close) {
  std::size_t from = 0;
  return between(xml, from, open, close);
}

// A CDATA section's content, or the text as it is.
std::string unwrapped(const std::string& text) {
  const std::string_view open = "<![CDATA[";
  // Text without a CDATA opening, such as the "true" of a truefalse answer, passes through.
  // Otherwise the opening and the last three characters, the closing "]]>", are cut off; a section
  // split in two is not joined again.
  if (text.rfind(open, 0) != 0) return text;
  return text.substr(open.size(), text.size() - open.size() - 3);
}

// Splits the document into its question elements. Category entries yield no record; they set the
// category that the records after them receive, as on import.
std::vector<QuizQuestion> questions_of(const std::string& xml) {
  std::vector<QuizQuestion> out;
  std::string category;
  std::size_t at = 0;
  for (;;) {
    const std::size_t begin = xml.find("<question type=\"", at);
    if (begin == std::string::npos) return out;
    const std::size_t end = xml.find("</question>", begin);
    // Searching inside this slice alone keeps a missing element from matching one in a later
    // question: a truefalse question has no single element and gets an empty string there.
    const std::string one = xml.substr(begin, end - begin);
    at = end;
    const std::string type = first(one, "type=\"", "\"");
    if (type == "category") {
      category = first(one, "<category><text>", "</text>");
      continue;
    }
    QuizQuestion question;
    question.category = category;
    question.type = type;
    question.name = first(one, "<name><text>", "</text>");
    question.feedback = unwrapped(
        first(one, "<generalfeedback format=\"html\"><text>", "</text></generalfeedback>"));
    question.single = first(one, "<single>", "</single>");
    question.shuffle = first(one, "<shuffleanswers>", "</shuffleanswers>");
    question.numbering = first(one, "<answernumbering>", "</answernumbering>");
    // The position is shared by both searches, so each text belongs to the grade just read. A
    // wrong answer's "0" is not empty, so the loop ends only when no answer is left.
    for (std::size_t from = 0;;) {
      const std::string grade = between(one, from, "<answer fraction=\"", "\"");
      if (grade.empty()) break;
      question.options.emplace_back(std::stod(grade),
                                    unwrapped(between(one, from, "<text>", "</text></answer>")));
    }
    out.push_back(std::move(question));
  }
}

// "{A, B}" or "A" as names.
NameSet names_of(std::string_view text) {
  // Braces are removed only as a pair. Escaped characters are not turned back, and a name holding
  // a comma and a space would be split, so this suits plain attribute names.
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
    text = text.substr(1, text.size() - 2);
  NameSet names;
  // For "A, B" the steps are 0 to 1 and 3 to 4, and then the position is 6 and the loop ends.
  // Using end + 2 also after the last name is what carries the position past the size.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find(", ", at);
    if (end == std::string_view::npos) end = text.size();
    names.emplace(text.substr(at, end - at));
    at = end + 2;
  }
  return names;
}

// Moodle's list of the right options, "a, b, c", split at each ", " outside
// braces.
std::vector<std::string> split_list(std::string_view joined) {
  std::vector<std::string> parts;
  // Depth is above zero inside braces, where a comma separates names and not options. Thus "{A, B}
  // → D, C → {D, E}" splits into "{A, B} → D" and "C → {D, E}".
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    depth += joined[i] == '{' ? 1 : joined[i] == '}' ? -1 : 0;
    if (depth == 0 && joined.substr(i, 2) == ", ") {
      parts.emplace_back(joined.substr(start, i - start));
      start = i + 2;
    }
  }
  // The rest after the last separator is always added, so an empty input gives one empty part, not
  // an empty list.
  parts.emplace_back(joined.substr(start));
  return parts;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts)
    out += (out.empty() ? "" : ", ") + text;
  return out;
}

// The arrow with its spaces, as Markup::dependency() writes it in HTML; the tests also use it to
// tell dependencies from the "none of them" option.
constexpr std::string_view kArrow = " \xE2\x86\x92 ";  // →

ExerciseSet drawn(std::size_t count, std::uint64_t seed, SheetLanguage language) {
  ExerciseOptions options;
  options.count = count;
  options.seed = seed;
  options.language = language;
  ExerciseSet set = generate_exercises(options);
  // An EXPECT and not an ASSERT, because a function that returns a value cannot use ASSERT; a
  // failure is recorded and the test goes on.
  EXPECT_EQ(set.unmet, "");
  return set;
}

TEST(MoodleQuiz, CategoriesSortInExerciseOrderUnderTheSeed) {
  struct Case {
    std::size_t count;
    std::uint64_t seed;
    SheetLanguage language;
    const char* format;  // of the category of exercise i
  };
  // Twelve exercises need two digits, so the format pads, while three need one and get no zero.
  // The Hungarian case also checks the other word order.
  const Case cases[] = {
      {12, 5, SheetLanguage::en, "Decompositions (seed 5)/Exercise %02zu"},
      {3, 1234, SheetLanguage::hu, "Felbontások (kezdőérték: 1234)/%zu. feladat"},
  };
  for (const Case& c : cases) {
    const ExerciseSet set = drawn(c.count, c.seed, c.language);
    const std::string xml = moodle_quiz(set.exercises, QuizRun{c.language, c.seed});
    EXPECT_EQ(xml.find("$course$"), std::string::npos);
    std::vector<std::string> categories;
    for (const QuizQuestion& question : questions_of(xml)) {
      // An exercise has several questions in a row under one category. Comparing with the last
      // name alone folds such a run into one entry, while a category that came back later would
      // show up twice and fail.
      if (categories.empty() || categories.back() != question.category)
        categories.push_back(question.category);
    }
    std::vector<std::string> expected;
    for (std::size_t i = 1; i <= c.count; ++i) {
      char name[96];
      std::snprintf(name, sizeof name, c.format, i);
      expected.emplace_back(name);
    }
    EXPECT_EQ(categories, expected);
    // Plain string order has to match exercise order: without the padding, "Exercise 10" would
    // sort before "Exercise 2".
    EXPECT_TRUE(std::is_sorted(categories.begin(), categories.end()));
  }
}

// Every right option is right by the definitions (brute force), and the
// right ones read apart when Moodle lists them joined by ", ".
TEST(MoodleQuiz, RightOptionsAreTheDefinitionsAndReadApart) {
  for (SheetLanguage language : {SheetLanguage::en, SheetLanguage::hu}) {
    const bool hu = language == SheetLanguage::hu;
    const ExerciseSet set = drawn(6, 11, language);
    const std::vector<QuizQuestion> questions =
        questions_of(moodle_quiz(set.exercises, QuizRun{language, 11}));
    // Walks the questions in step with the exercises: preserving, lost, lossless, keys, then one
    // per sub-schema. A question added to the quiz or moved there needs the same change here.
    std::size_t q = 0;
    for (const Exercise& exercise : set.exercises) {
      Decomposition schemas;
      DependencySet dependencies;
      to_model(exercise.input, schemas, dependencies);
      const std::vector<NameDependency> named = as_name_sets(dependencies);
      // The dependencies projected onto the sub-schemas; the closures below use these alone to
      // decide what the decomposition keeps.
      const std::vector<NameDependency> within = projections(schemas, named);
      const bool lossless = lossless_by_definition(schemas, dependencies);
      // The whole relation is the union of the sub-schemas; the key check needs its full set of
      // names.
      NameSet relation;
      for (const AttributeList& schema : schemas)
        relation.insert(schema.begin(), schema.end());
      auto yes_no = [&](const QuizQuestion& question, bool answer) {
        SCOPED_TRACE(question.name);
        if (hu) {
          EXPECT_EQ(question.type, "multichoice");
          EXPECT_EQ(question.single, "true");
          EXPECT_EQ(question.shuffle, "false");
          EXPECT_EQ(question.numbering, "none");
          // The order matters as well as the words: "Igen" comes first whichever answer is right.
          EXPECT_EQ(question.texts(), (std::vector<std::string>{"Igen", "Nem"}));
          EXPECT_EQ(question.right(), std::vector<std::string>{answer ? "Igen" : "Nem"});
        } else {
          EXPECT_EQ(question.type, "truefalse");
          EXPECT_EQ(question.right(), std::vector<std::string>{answer ? "true" : "false"});
        }
      };
      yes_no(questions[q++], preserved_by_definition(schemas, dependencies));
      const QuizQuestion& lost = questions[q++];
      bool none_lost = true;
      for (const auto& [grade, text] : lost.options) {
        SCOPED_TRACE(text);
        const std::size_t arrow = text.find(kArrow);
        // Only the extra option has no arrow; its grade is checked after the loop, once it is
        // known whether something was lost.
        if (arrow == std::string::npos) {
          EXPECT_EQ(text, hu ? "egyik sem" : "none of them");
          continue;
        }
        const NameSet lhs = names_of(std::string_view(text).substr(0, arrow));
        const NameSet rhs = names_of(std::string_view(text).substr(arrow + kArrow.size()));
        const NameSet reached = closure_by_fixpoint(lhs, within);
        // A dependency is lost when the closure of its left side under the projections misses a
        // name of its right side. The closure is a sorted set, as std::includes requires.
        const bool is_lost = !std::includes(reached.begin(), reached.end(), rhs.begin(), rhs.end());
        none_lost = none_lost && !is_lost;
        EXPECT_EQ(grade > 0, is_lost);
      }
      // The extra option is written last, and it must be right exactly when no dependency was
      // found lost.
      EXPECT_EQ(lost.options.back().first > 0, none_lost);
      yes_no(questions[q++], lossless);
      const QuizQuestion& keys = questions[q++];
      for (const auto& [grade, text] : keys.options)
        EXPECT_EQ(grade > 0, is_key_by_definition(names_of(text), relation, dependencies)) << text;
      for (const AttributeList& schema : schemas) {
        const QuizQuestion& form = questions[q++];
        SCOPED_TRACE(form.name);
        EXPECT_EQ(form.shuffle, "false");
        EXPECT_EQ(form.texts(), (std::vector<std::string>{"1NF", "2NF", "3NF", "BCNF"}));
        const NormalForm expected =
            forms_by_definition(NameSet(schema.begin(), schema.end()), named).form;
        const std::vector<std::string> labels = {"1NF", "2NF", "3NF", "BCNF"};
        // Uses the enum's value as an index into the labels, so the values must run from 0 to 3 in
        // the order of the labels.
        EXPECT_EQ(form.right(), std::vector<std::string>{labels[static_cast<int>(expected)]});
      }
      // Only these two questions can have several right options. Joining and splitting must give
      // the same list back, which fails if a side of several names loses its braces.
      for (const QuizQuestion& question : {lost, keys})
        EXPECT_EQ(split_list(joined(question.right())), question.right()) << question.name;
    }
    EXPECT_EQ(q, questions.size());
  }
}

// Each question's general feedback is the part of the solution that answers
// it: the heading of its own part, no other's, and for a sub-schema's form
// that sub-schema alone. Whether the decomposition preserves is explained
// without naming a lost dependency.
TEST(MoodleQuiz, EachFeedbackExplainsItsQuestionAlone) {
  ExerciseOptions options;
  options.count = 4;
  options.seed = 3;
  // Asks for decompositions that do not preserve, so that there are lost dependencies the first
  // feedback could give away.
  options.preserving = false;
  options.schemas = 4;
  const ExerciseSet set = generate_exercises(options);
  ASSERT_EQ(set.unmet, "");
  const std::vector<QuizQuestion> questions =
      questions_of(moodle_quiz(set.exercises, QuizRun{SheetLanguage::en, 3}));
  const char* const parts[] = {"(a)", "(b)", "(c)", "(d)", "(e)"};
  std::size_t q = 0;
  for (const Exercise& exercise : set.exercises) {
    const std::size_t schemas = exercise.input.schemas.size();
    // The part expected for each question: preserving and lost both come from (a), lossless from
    // (b), keys from (c). The resize adds one (d) per sub-schema, so four sub-schemas make eight
    // entries.
    std::vector<std::string> own = {"(a)", "(a)", "(b)", "(c)"};
    own.resize(4 + schemas, "(d)");
    for (std::size_t i = 0; i < own.size(); ++i) {
      const QuizQuestion& question = questions[q + i];
      SCOPED_TRACE(question.name);
      for (const char* part : parts) {
        // Looks for the part's letter right after a heading tag, so a mention of it in running
        // text does not count. No question owns (e), so its heading must not appear at all.
        const bool holds = question.feedback.find(std::string("<h4>") + part) != std::string::npos;
        EXPECT_EQ(holds, own[i] == part) << part;
      }
      if (i < 4) continue;
      for (std::size_t s = 1; s <= schemas; ++s) {
        const std::string item = "<li><i>R</i><sub>" + std::to_string(s) + "</sub> =";
        // Question 4 is about sub-schema 1, hence i - 3. The feedback must hold that sub-schema's
        // list item and none of the others.
        EXPECT_EQ(question.feedback.find(item) != std::string::npos, s == i - 3) << item;
      }
    }
    const QuizQuestion& preserving = questions[q];
    // The options of the next question are all the dependencies in the same markup, so a plain
    // search shows whether the first feedback names one. Lost and kept ones are both checked, and
    // "none of them" is passed over for lack of an arrow.
    for (const std::string& text : questions[q + 1].texts()) {
      if (text.find(kArrow) != std::string::npos) {
        EXPECT_EQ(preserving.feedback.find(text), std::string::npos) << text;
      }
    }
    // Moves on by the number of questions this exercise has, which depends on its sub-schemas.
    q += own.size();
  }
}

}  // namespace

}  // namespace fdpreserve::exercise
