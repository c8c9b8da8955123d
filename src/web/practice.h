// Practice on the page: an exercise from the generator of
// fdpreserve-exercise for a seed and a level, and the student's answers
// checked against its analysis.
//
// Both calls draw the exercise anew from the seed and the level (the same
// ones give the same exercise, byte for byte), so the page keeps nothing of
// the answers before it asks for a check: practice_exercise() gives the
// questions alone.
//
// The levels are sets of fdpreserve-exercise's options, with names as
// letters (A, B, C, ...), the exercise being what
// `fdpreserve-exercise --seed S OPTIONS OUTDIR` writes into exercise-01.txt:
//
//   easy    --attributes 4 --dependencies 3 --schemas 2
//   medium  --attributes 5 --dependencies 5 --schemas 3 --derived
//   hard    --attributes 7 --dependencies 7 --schemas 4 --derived --preserving no
#ifndef FDPRESERVE_WEB_PRACTICE_H_
#define FDPRESERVE_WEB_PRACTICE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fdpreserve/exercise.h"

namespace fdpreserve::web {

// The options of `level` ("easy", "medium" or "hard") for `seed`; nothing
// for another level.
std::optional<ExerciseOptions> practice_options(std::string_view level, std::uint64_t seed);

// The level's options as fdpreserve-exercise's command line takes them,
// without --seed: "--attributes 4 --dependencies 3 --schemas 2".
std::string practice_arguments(std::string_view level);

// The exercise for `seed` (a whole number, written in decimal) and `level`:
//   {"seed": "1234", "level": "medium", "arguments": "--attributes 5 ...",
//    "text": the exercise in exercise sheets' notation
//            (R(...), ρ = {...}, F = {...}),
//    "standard_text": exercise-01.txt's text,
//    "attributes": [the names of R, in attribute order],
//    "schemas": [[names], ...], "dependencies": [{"lhs": [...], "rhs": [...]}, ...]}
// or {"error": "seed" | "level"} for a seed or level it cannot take, or
// {"error": "unmet", "unmet": "..."} when the generator found none.
std::string practice_exercise(std::string_view seed, std::string_view level);

// A student's answers, as the page's fields hold them; an empty one is
// unanswered.
struct PracticeAnswers {
  std::string preserving;  // "yes" or "no"
  std::string lost;        // the 1-based places of the dependencies checked: "1,3"
  std::string lossless;    // "yes" or "no"
  std::string keys;        // the keys of R as students write them: "AB, CD", "{A,B}, {C,D}"
  std::string forms;       // per sub-schema "1NF" | "2NF" | "3NF" | "BCNF" | "": "3NF,,BCNF"
};

// Checks `answers` on the exercise of `seed` and `level`:
//   {"right": K, "total": N,        N = 1 + dependencies + 1 + 1 + sub-schemas
//    "preserving": {"verdict": "right" | "wrong", "answer": "yes" | "no"},
//    "lost": [{"verdict", "answer": true | false}, ...],   per dependency: lost or not
//    "lossless": {"verdict", "answer": "yes" | "no"},
//    "keys": {"verdict", "answer": [[names], ...],
//             "error": {"en": ..., "hu": ...} | null,   the field could not be read
//             "missing": [[names], ...],                keys not given
//             "not_minimal": [{"given": [...], "key": [...]}, ...],   holds a key
//             "not_superkey": [{"given": [...], "closure": [...]}, ...],
//             "unknown": [names not in R]},
//    "forms": [{"verdict", "answer": "3NF"}, ...],
//    "summary": what WebSession::explain(true) gives for the exercise,
//    "dependencies": the explanation's dependencies, as WebSession gives them}
// or an {"error": ...} as practice_exercise() gives. A wrong answer's
// reason is in the analysis: the dependency's reached set, the chase, the
// keys, the form's witness.
std::string practice_check(std::string_view seed, std::string_view level,
                           const PracticeAnswers& answers);

}  // namespace fdpreserve::web

#endif  // FDPRESERVE_WEB_PRACTICE_H_
