// A candidate exercise as drawn, before any question about it is asked: the
// dependencies and the sub-schemas over attributes 0 .. n-1, and whether it
// looks like an exercise a teacher would set.
#ifndef FDPRESERVE_EXERCISE_CANDIDATE_H_
#define FDPRESERVE_EXERCISE_CANDIDATE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "exercise/random_source.h"
#include "model/id_lists.h"
#include "model/interned.h"

namespace fdpreserve::exercise {
using namespace core;

struct Candidate {
  std::size_t attribute_count = 0;
  std::vector<std::vector<AttributeId>> schemas;  // each ascending
  std::vector<std::vector<AttributeId>> lhs;      // per dependency, ascending
  std::vector<std::vector<AttributeId>> rhs;      // per dependency, ascending, apart from lhs
};

// Draws options.dependencies dependencies with different left sides (fewer
// when the attributes run out of them) and options.schemas sub-schemas that
// together hold every attribute, many of them built around a dependency.
Candidate draw_candidate(const ExerciseOptions& options, RandomSource& random);

// No dependency follows from the others, no left-side name is needed (the
// rest of the left side reaches none of the right side), no right-side name
// follows from the rest; the dependencies number as many as asked, each name
// on some dependency when they are enough to name them all; no sub-schema
// lies within another.
bool looks_like_exercise(const Candidate& candidate, std::size_t dependencies_asked);

// The candidate with attribute i named names[i], and its text in the tool's
// input format ("A, B, C" per sub-schema, an empty line, "A, B -> C" per
// dependency, LF line ends).
InternedInput interned(const Candidate& candidate, const std::vector<std::string>& names);
std::string input_text(const Candidate& candidate, const std::vector<std::string>& names);

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_CANDIDATE_H_
