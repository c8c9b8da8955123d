/*
 * Builds two complete LaTeX documents by appending to one string. Both sheets begin with
 * preamble(), which opens the document environment and prints the title, and each closes the
 * environment itself, so the two ends must change together. The bodies come from the shared
 * exercise functions, called with MarkupStyle::latex, and both sheets number exercises by position
 * in the span, so the same span gives matching numbers.
 */
#include "exercise/latex_sheets.h"

#include "exercise/solution.h"

namespace fdpreserve::exercise {
using namespace core;

namespace {

// The title goes into \section* unescaped, so it has to be valid LaTeX already; both callers pass
// fixed words.
std::string preamble(SheetLanguage language, const char* title) {
  std::string out =
      "% Written by fdpreserve-exercise; compile with pdflatex.\n"
      "\\documentclass[a4paper,11pt]{article}\n"
      "\\usepackage[T1]{fontenc}\n"
      "\\usepackage[utf8]{inputenc}\n"
      "\\usepackage{lmodern}\n";
  out += language == SheetLanguage::hu ? "\\usepackage[magyar]{babel}\n"
                                       : "\\usepackage[english]{babel}\n";
  out +=
      "\\usepackage[margin=2cm]{geometry}\n"
      "\\usepackage{graphicx}\n"
      "\\setlength{\\parindent}{0pt}\n"
      "\\setlength{\\parskip}{0.5ex}\n"
      "\\begin{document}\n"
      // Names of several words leave few places to break a line: ragged
      // lines rather than lines that run into the margin.
      "\\raggedright\n"
      "\\section*{";
  out += title;
  out += "}\n\n";
  return out;
}

std::string exercise_title(SheetLanguage language, std::size_t number) {
  return language == SheetLanguage::hu ? std::to_string(number) + ". feladat"
                                       : "Exercise " + std::to_string(number);
}

}  // namespace

std::string latex_exercise_sheet(std::span<const Exercise> exercises, SheetLanguage language) {
  std::string out = preamble(language, language == SheetLanguage::hu ? "Feladatok" : "Exercises");
  // Asked once, ahead of the loop, since the same questions hold for each statement below.
  out += exercise_questions(MarkupStyle::latex, language);
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    out += "\\subsection*{" + exercise_title(language, i + 1) + "}\n";
    out += exercise_statement(exercises[i], MarkupStyle::latex, language);
  }
  out += "\\end{document}\n";
  return out;
}

std::string latex_solution_sheet(std::span<const Exercise> exercises, SheetLanguage language) {
  std::string out = preamble(language, language == SheetLanguage::hu ? "Megoldások" : "Solutions");
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    // The break goes between solutions: one at i = 0 would leave the sheet's title alone on its
    // page.
    if (i > 0) out += "\\clearpage\n";
    out += "\\subsection*{" + exercise_title(language, i + 1) + "}\n";
    out += exercise_statement(exercises[i], MarkupStyle::latex, language);
    out += worked_solution(exercises[i], MarkupStyle::latex, language);
  }
  out += "\\end{document}\n";
  return out;
}

}  // namespace fdpreserve::exercise
