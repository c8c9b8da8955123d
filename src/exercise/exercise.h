// Exercises to order: decompositions with dependencies, drawn at random from a
// seed until the answers asked for hold, each checked by the analysis itself
// (analysis.h), so that its solution is right by construction.
//
//   ExerciseOptions options;
//   options.count = 4;
//   options.lossless = false;
//   options.derived = true;
//   ExerciseSet set = generate_exercises(options);
//   if (!set.unmet.empty()) { /* one line: what could not be met */ }
//   for (const Exercise& e : set.exercises) { /* e.text, e.analysis, ... */ }
//
// The same options give the same exercises, byte for byte, everywhere: the
// draws come from a generator of our own (random_source.h). Nothing here
// reads or writes files, and no exception steers the search; a program or a
// page turns the values into files or text (latex_sheets.h, moodle_quiz.h).
//
// An exercise looks like one: no trivial, repeated or implied dependency, no
// name on a left side that the rest of it already reaches, no name on a right
// side that the rest of the dependencies give, no two dependencies with one
// left side (they would be written as one), left sides of one or two names
// (three now and then), every name in some sub-schema, no sub-schema inside
// another, at most ten keys and ten lost dependencies (a quiz can grade no
// more). Two exercises of one run differ beyond their names: their structures
// differ under every renaming.
#ifndef FDPRESERVE_EXERCISE_EXERCISE_H_
#define FDPRESERVE_EXERCISE_EXERCISE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/closure/stop_request.h"
#include "analysis/forms/normal_forms.h"
#include "analysis/proposal/proposal.h"
#include "model/interned.h"

namespace fdpreserve::exercise {
using namespace core;

enum class NameStyle : std::uint8_t {
  letters,  // A, B, C, ...
  words,    // course-like words: Student, Course, Room, ... (Hallgató, Kurzus, ... in Hungarian)
};

enum class SheetLanguage : std::uint8_t { en, hu };

inline constexpr std::size_t kMaxExercises = 999;
inline constexpr std::size_t kMaxAttributes = 26;
inline constexpr std::size_t kMaxDependencies = 10;
inline constexpr std::size_t kMaxSchemas = 10;
inline constexpr std::size_t kMaxKeys = 10;
inline constexpr std::size_t kMaxCandidates = 200000;

// What to draw and which answers to ask for; an unset answer is left to chance.
struct ExerciseOptions {
  std::size_t count = 1;           // exercises, 1 to kMaxExercises
  std::uint64_t seed = 1;          // any number
  std::size_t attributes = 6;      // names of R, 2 to kMaxAttributes
  std::size_t dependencies = 6;    // 1 to kMaxDependencies
  std::size_t schemas = 3;         // sub-schemas, 1 to kMaxSchemas
  std::optional<bool> preserving;  // dependency-preserving or not
  // At least one dependency that no single sub-schema holds is preserved
  // through several.
  bool derived = false;
  std::optional<bool> lossless;           // the join lossless or not
  std::optional<NormalForm> lowest_form;  // the lowest form among the sub-schemas
  std::optional<std::size_t> keys;        // R has exactly this many keys, 1 to kMaxKeys
  NameStyle names = NameStyle::letters;
  SheetLanguage language = SheetLanguage::en;  // of the words, and of the sheets
  // Candidates drawn per exercise before the search gives up.
  std::size_t max_candidates = kMaxCandidates;
};

struct Exercise {
  // The input in the tool's own format, what `fdpreserve` and
  // `fdpreserve-explain` read: one sub-schema per line, an empty line, one
  // dependency per line ("A, B -> C"), LF line ends, UTF-8.
  std::string text;
  InternedInput input;  // `text` as the reader reads it (lines not noted)
  Analysis analysis;    // every question answered, the steps of derived dependencies kept
  Proposal synthesis;   // the 3NF synthesis of R
};

struct ExerciseSet {
  std::vector<Exercise> exercises;  // options.count of them; none when `unmet` is set
  // Empty, or one line naming what could not be met: the options out of
  // range, answers that cannot hold together (one sub-schema and a lossy
  // join), or answers the bounded search did not find.
  std::string unmet;
};

// `stop` is polled before each candidate is drawn (WorkStopped).
ExerciseSet generate_exercises(const ExerciseOptions& options, StopFlag stop = nullptr);

// Why the options cannot be met whatever is drawn, or an empty string.
std::string impossible_ask(const ExerciseOptions& options);

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_EXERCISE_H_
