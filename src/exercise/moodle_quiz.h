// The exercises as a quiz in the Moodle XML format, ready for a course site's
// question bank. Per exercise, in a category of its own:
//
//   truefalse    Is the decomposition dependency-preserving?
//   multichoice  Which dependencies are lost? Every dependency an option, and
//                "none of them", right when nothing is lost (several right).
//   truefalse    Is the join lossless?
//   multichoice  Which are the keys of R? The keys and near misses: a key
//                less a name, a key with a name more (several right).
//   multichoice  Which is the highest normal form of R_i? One per sub-schema
//                (one right).
//
// Each question shows the exercise, and its general feedback is the worked
// solution (solution.h). Right options of a multiple-answer question share
// 100% and wrong ones share -100%, as values Moodle's grade menu holds
// (100, 50, 33.33333, 25, 20, 16.66667, 14.28571, 12.5, 11.11111, 10, and
// their negatives); a truefalse question grades 100 and 0. HTML goes in
// CDATA sections.
#ifndef FDPRESERVE_EXERCISE_MOODLE_QUIZ_H_
#define FDPRESERVE_EXERCISE_MOODLE_QUIZ_H_

#include <cstddef>
#include <span>
#include <string>

#include "exercise/exercise.h"

std::string moodle_quiz(std::span<const Exercise> exercises, SheetLanguage language);

// 100 / `shares` with at most five decimals, as Moodle writes its grades:
// "100", "50", "33.33333", "14.28571"; negative with `negative`. `shares`
// from 1 to 10.
std::string moodle_fraction(std::size_t shares, bool negative = false);

#endif  // FDPRESERVE_EXERCISE_MOODLE_QUIZ_H_
