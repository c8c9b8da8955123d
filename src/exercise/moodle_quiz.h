// The exercises as a quiz in the Moodle XML format, ready for a course site's
// question bank. Per exercise, in a category of its own,
// "Decompositions (seed S)/Exercise NN" (Hungarian "Felbontások
// (kezdőérték: S)/NN. feladat"): no "$course$/", so that the questions go
// where the teacher imports them; the seed keeps another run's questions
// apart; the number is padded to the width of the count, since Moodle sorts
// categories by name.
//
//   yes/no       Is the decomposition dependency-preserving?
//   multichoice  Which dependencies are lost? Every dependency an option, and
//                "none of them", right when nothing is lost (several right).
//   yes/no       Is the join lossless?
//   multichoice  Which are the keys of R? The keys and near misses: a key
//                less a name, a key with a name more (several right).
//   multichoice  Which is the highest normal form of R_i? One per sub-schema
//                (one right), the forms in their order, not shuffled.
//
// A yes/no question is a truefalse question in English and a one-answer
// choice of "Igen" and "Nem" in Hungarian, in that order and not numbered (Moodle words a truefalse
// question in the site's language). Each question shows the exercise, and its general feedback is
// the part of the worked solution that answers it alone (solution.h), so that no feedback gives
// another question away. A side of several names is in braces ({A, B} → C), so that Moodle's list
// of the right options, joined by ", ", reads apart. Right options of a multiple-answer question
// share 100% and wrong ones share -100%, as values Moodle's grade menu holds (100, 50, 33.33333,
// 25, 20, 16.66667, 14.28571, 12.5, 11.11111, 10, and their negatives); a yes/no question grades
// 100 and 0. HTML goes in CDATA sections.
#ifndef FDPRESERVE_EXERCISE_MOODLE_QUIZ_H_
#define FDPRESERVE_EXERCISE_MOODLE_QUIZ_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "exercise/exercise.h"

namespace fdpreserve::exercise {
using namespace core;

// What a quiz says of the run that drew its exercises.
struct QuizRun {
  SheetLanguage language = SheetLanguage::en;
  std::uint64_t seed = 1;  // named in the categories
};

std::string moodle_quiz(std::span<const Exercise> exercises, const QuizRun& run);

// 100 / `shares` with at most five decimals, as Moodle writes its grades:
// "100", "50", "33.33333", "14.28571"; negative with `negative`. `shares`
// from 1 to 10.
std::string moodle_fraction(std::size_t shares, bool negative = false);

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_MOODLE_QUIZ_H_
