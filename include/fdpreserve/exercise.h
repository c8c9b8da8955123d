// Exercises on decompositions, drawn as fdpreserve-exercise draws them: the
// same options give the same exercises and the same files, byte for byte.
//
//   #include <fdpreserve/exercise.h>
//   fdpreserve::ExerciseOptions options;
//   options.count = 4;
//   options.lossless = false;
//   for (const std::string& text : fdpreserve::exercise_texts(options))
//     ... fdpreserve::analyse(fdpreserve::parse(text)) ...
//
// With CMake: link fdpreserve::exercise as well.
#ifndef FDPRESERVE_EXERCISE_H_
#define FDPRESERVE_EXERCISE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fdpreserve/fdpreserve.h"

namespace fdpreserve {

// The program's options (fdpreserve-exercise --help); an unset answer is
// left to chance.
struct ExerciseOptions {
  std::size_t count = 1;                  // --count, 1 to 999
  std::uint64_t seed = 1;                 // --seed
  std::size_t attributes = 6;             // --attributes, 2 to 26
  std::size_t dependencies = 6;           // --dependencies, 1 to 10
  std::size_t schemas = 3;                // --schemas, 1 to 10
  std::optional<bool> preserving;         // --preserving yes|no
  bool derived = false;                   // --derived
  std::optional<bool> lossless;           // --lossless yes|no
  std::optional<NormalForm> lowest_form;  // --lowest-form
  std::optional<std::size_t> keys;        // --keys, 1 to 10
  bool word_names = false;                // --names words (else letters)
  Language language = Language::en;       // --lang
};

// Each exercise's input, what exercise-NN.txt holds. Throws
// std::invalid_argument with the program's one line when the options are
// out of range or the answers asked for cannot be met. `stop`, when given,
// is polled as candidates are drawn (Stopped, as for Work).
std::vector<std::string> exercise_texts(const ExerciseOptions& options,
                                        const std::atomic<bool>* stop = nullptr);

// exercise_texts() for a caller that handles no exceptions: when the
// answers asked for cannot be met, `unmet` holds the program's one line and
// there is no text. Options out of range give their line there as well.
struct ExerciseDraw {
  std::vector<std::string> texts;
  std::string unmet;
};
ExerciseDraw draw_exercises(const ExerciseOptions& options);

// One file of the program's output folder.
struct ExerciseFile {
  std::string name;  // "exercise-01.txt", ..., "quiz.xml"
  std::string bytes;
};

// Every file the program writes for `options`, in its order: per exercise
// exercise-NN.txt and exercise-NN.json, then exercises.tex, solutions.tex and
// quiz.xml. Throws as exercise_texts().
std::vector<ExerciseFile> exercise_files(const ExerciseOptions& options,
                                         const std::atomic<bool>* stop = nullptr);

}  // namespace fdpreserve

#endif  // FDPRESERVE_EXERCISE_H_
