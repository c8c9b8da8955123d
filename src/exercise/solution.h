// An exercise's statement and its worked solution, in English or Hungarian,
// as LaTeX or HTML (markup.h): the same content for the solution sheet and
// for the quiz's general feedback.
//
// The solution answers every question from the analysis the exercise carries:
// each dependency local, derived with its steps, or lost with what its left
// side reaches and what it misses; the chase's tableau at the start and at
// the end with the steps between; the keys of R; each sub-schema's highest
// normal form with the dependency that keeps it from the next one; and a 3NF
// synthesis from a minimal cover.
#ifndef FDPRESERVE_EXERCISE_SOLUTION_H_
#define FDPRESERVE_EXERCISE_SOLUTION_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "exercise/exercise.h"
#include "exercise/markup.h"

namespace fdpreserve::exercise {
using namespace core;

// R, the dependencies F and the decomposition.
std::string exercise_statement(const Exercise& exercise, MarkupStyle style, SheetLanguage language);

// The questions every exercise asks, (a) to (e), as one paragraph.
std::string exercise_questions(MarkupStyle style, SheetLanguage language);

// Sections (a) to (e), each headed.
std::string worked_solution(const Exercise& exercise, MarkupStyle style, SheetLanguage language);

// What one question of a quiz asks, explained alone, so that its feedback
// gives away no other question's answer.
enum class SolutionPart : std::uint8_t {
  preserving,  // (a), its verdict: without naming a lost dependency
  lost,        // (a), every dependency's status and the lost ones, without the verdict
  lossless,    // (b)
  keys,        // (c)
};

std::string solution_part(const Exercise& exercise, MarkupStyle style, SheetLanguage language,
                          SolutionPart part);

// (d) for the sub-schema `schema` (0-based) alone.
std::string solution_form(const Exercise& exercise, MarkupStyle style, SheetLanguage language,
                          std::size_t schema);

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_SOLUTION_H_
