/*
 * Checks the wording that students and quiz imports get: escaping in LaTeX and HTML, Moodle's
 * fraction texts, and whole solutions in English and Hungarian. The first two tests compare tables
 * of inputs with exact strings. The third generates one set of exercises, works out each design
 * again by definition and looks for the matching phrases in the rendered solution, so a change of
 * wording in solution.cc needs the same change here. The LaTeX sheets are searched for exercise
 * titles, the babel language and the absence of a solution heading.
 */
#include <gtest/gtest.h>

#include <string>

#include "analysis/reference/design_by_definition.h"
#include "exercise/latex_sheets.h"
#include "exercise/markup.h"
#include "exercise/moodle_quiz.h"
#include "exercise/solution.h"
#include "formats/reader.h"

namespace fdpreserve::exercise {
using namespace core;
using namespace formats;

namespace {

TEST(Markup, EscapesEveryCharacterTheFormatTreatsSpecially) {
  // text() gets its strings from the table below, so an input with one attribute and one trivial
  // dependency is enough to build both markups.
  const InternedInput input = parse_input("A\n\nA->A\n");
  const Markup latex(MarkupStyle::latex, input);
  const Markup html(MarkupStyle::html, input);
  struct Case {
    const char* text;
    const char* latex;
    const char* html;
  };
  // The {} after a LaTeX command ends its name: without it the third row would read
  // \textbackslashy, another command. In these rows HTML changes only &, <, > and the double
  // quote; braces, backslashes and the single quote pass through.
  const Case cases[] = {
      {"Plain Név", "Plain Név", "Plain Név"},
      {"a_b&c%d$e#f", "a\\_b\\&c\\%d\\$e\\#f", "a_b&amp;c%d$e#f"},
      {"{x}\\y", "\\{x\\}\\textbackslash{}y", "{x}\\y"},
      {"~^|", "\\textasciitilde{}\\textasciicircum{}\\textbar{}", "~^|"},
      {"<<a>>", "\\textless{}\\textless{}a\\textgreater{}\\textgreater{}", "&lt;&lt;a&gt;&gt;"},
      {"\"'`", "\\textquotedbl{}\\textquotesingle{}\\textasciigrave{}", "&quot;'`"},
      // Ligatures of T1 fonts kept apart: --, ,, !` ?`
      {"--,,!?", "-{}-{},{},{}!{}?{}", "--,,!?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(latex.text(c.text), c.latex) << c.text;
    EXPECT_EQ(html.text(c.text), c.html) << c.text;
  }
}

TEST(MoodleQuiz, FractionsAreValuesOfMoodlesGradeMenu) {
  // Each text is 100 divided by the shares, rounded to five decimals with trailing zeros dropped:
  // 100/6 = 16.666... gives 16.66667, 100/7 = 14.285714... gives 14.28571 and 100/8 gives 12.5.
  const std::pair<std::size_t, const char*> cases[] = {
      {1, "100"},      {2, "50"},       {3, "33.33333"}, {4, "25"},       {5, "20"},
      {6, "16.66667"}, {7, "14.28571"}, {8, "12.5"},     {9, "11.11111"}, {10, "10"},
  };
  for (const auto& [shares, text] : cases) {
    EXPECT_EQ(moodle_fraction(shares), text);
    EXPECT_EQ(moodle_fraction(shares, /*negative=*/true), std::string("-") + text);
  }
}

// The worked solution names every dependency with its status by definition,
// in both languages and both markups, and the sheets hold every exercise.
TEST(Solution, EveryDependencyWithItsStatusAndEveryExerciseOnTheSheets) {
  ExerciseOptions options;
  options.count = 2;
  options.derived = true;
  options.preserving = false;
  const ExerciseSet set = generate_exercises(options);
  // An ASSERT, since the loops below would pass without checking anything on an empty set.
  ASSERT_EQ(set.unmet, "");
  for (SheetLanguage language : {SheetLanguage::en, SheetLanguage::hu}) {
    const bool hu = language == SheetLanguage::hu;
    for (const Exercise& exercise : set.exercises) {
      const InternedInput& input = exercise.input;
      Decomposition decomposition;
      DependencySet dependencies;
      to_model(input, decomposition, dependencies);
      // The expected statuses come from this computation and not from exercise.analysis, which is
      // what the solution prints.
      const DesignByDefinition truth = design_by_definition(decomposition, dependencies);
      const std::string html = worked_solution(exercise, MarkupStyle::html, language);
      const Markup m(MarkupStyle::html, input);
      for (std::size_t d = 0; d < input.dependency_count(); ++d) {
        // Each case must set this: a null pointer cannot be appended to a std::string below.
        const char* status = nullptr;
        switch (truth.statuses[d]) {
          case DependencyStatus::local:
            status = hu ? "lokális" : "local";
            break;
          case DependencyStatus::derived:
            status = hu ? "levezethető" : "derived";
            break;
          case DependencyStatus::lost:
            status = hu ? "elvész" : "lost";
            break;
          case DependencyStatus::trivial:
            status = hu ? "triviális" : "trivial";
            break;
        }
        // The item stops after the status, with no closing li, because status_list goes on with
        // the reason in the same item.
        const std::string item =
            "<li>" + m.dependency(input.lhs[d], input.rhs[d]) + ": <em>" + status + "</em>";
        EXPECT_NE(html.find(item), std::string::npos) << item;
      }
      EXPECT_NE(html.find(hu ? "nem függőségőrző" : "not dependency-preserving"),
                std::string::npos);
      const bool lossless = truth.lossless;
      EXPECT_NE(
          html.find(lossless ? (hu ? "a felbontás veszteségmentes" : "the join is lossless")
                             : (hu ? "a felbontás nem veszteségmentes" : "the join is lossy")),
          std::string::npos);
      EXPECT_NE(html.find(form_name(truth.lowest)), std::string::npos);
    }
    const std::string sheet = latex_exercise_sheet(set.exercises, language);
    const std::string solutions = latex_solution_sheet(set.exercises, language);
    for (std::size_t i = 1; i <= set.exercises.size(); ++i) {
      const std::string title =
          hu ? std::to_string(i) + ". feladat" : "Exercise " + std::to_string(i);
      // The closing brace is part of the search, so that "Exercise 1" is not found inside
      // "Exercise 10".
      EXPECT_NE(sheet.find("\\subsection*{" + title + "}"), std::string::npos) << title;
      EXPECT_NE(solutions.find("\\subsection*{" + title + "}"), std::string::npos) << title;
    }
    EXPECT_NE(sheet.find(hu ? "\\usepackage[magyar]{babel}" : "\\usepackage[english]{babel}"),
              std::string::npos);
    // This is the heading preservation_intro writes, the first text of a worked solution.
    EXPECT_EQ(sheet.find("(a) " + std::string(hu ? "Függőségőrzés" : "Dependency preservation")),
              std::string::npos)
        << "the exercise sheet holds no solution";
  }
}

}  // namespace

}  // namespace fdpreserve::exercise
