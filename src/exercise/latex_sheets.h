// The exercise sheet and the solution sheet as LaTeX documents, for pdflatex
// with the packages of Debian's texlive-latex-base, texlive-latex-recommended,
// texlive-lang-european (babel's magyar) and lmodern: T1 fonts and UTF-8
// input, so that accented names and Hungarian words print as they are.
#ifndef FDPRESERVE_EXERCISE_LATEX_SHEETS_H_
#define FDPRESERVE_EXERCISE_LATEX_SHEETS_H_

#include <span>
#include <string>

#include "exercise/exercise.h"

namespace fdpreserve::exercise {
using namespace core;

// Every exercise's statement under the questions it asks.
std::string latex_exercise_sheet(std::span<const Exercise> exercises, SheetLanguage language);

// Every exercise's statement and its worked solution.
std::string latex_solution_sheet(std::span<const Exercise> exercises, SheetLanguage language);

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_LATEX_SHEETS_H_
