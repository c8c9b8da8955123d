// The exercise generator through the public library: the program's draws and
// files as values.
#include <stdexcept>
#include <utility>

// The generator's headers before the public ones: their names resolve before
// the public types of the same names exist.
#include "analysis/analysis.h"
#include "exercise/exercise.h"
#include "exercise/latex_sheets.h"
#include "exercise/moodle_quiz.h"
#include "formats/explain_json.h"
#include "formats/memory_output.h"
#include "formats/reader.h"
#include "formats/text_encoding.h"

#include "api/api_data.h"
#include "fdpreserve/exercise.h"

namespace fdpreserve {

using namespace detail;

namespace {

// Copies the public options into the generator's own type field by field, so an option added to
// one must be added here too or it is silently ignored.
exercise::ExerciseOptions internal(const ExerciseOptions& options) {
  exercise::ExerciseOptions e;
  e.count = options.count;
  e.seed = options.seed;
  e.attributes = options.attributes;
  e.dependencies = options.dependencies;
  e.schemas = options.schemas;
  e.preserving = options.preserving;
  e.derived = options.derived;
  e.lossless = options.lossless;
  if (options.lowest_form) {
    // The cast goes by number, so the public and the core enum must list the normal forms with the
    // same values. When no form is asked for, the generator's default remains.
    e.lowest_form = static_cast<core::NormalForm>(static_cast<int>(*options.lowest_form));
  }
  e.keys = options.keys;
  e.names = options.word_names ? exercise::NameStyle::words : exercise::NameStyle::letters;
  e.language =
      options.language == Language::hu ? exercise::SheetLanguage::hu : exercise::SheetLanguage::en;
  return e;
}

// Conditions that could not be met are reported in set.unmet and become an exception here, so
// callers get a set that fulfils the options. draw_exercises() is the variant that returns the
// message instead.
exercise::ExerciseSet generated(const ExerciseOptions& options, StopFlag stop) {
  exercise::ExerciseSet set =
      stoppable([&] { return exercise::generate_exercises(internal(options), stop); });
  if (!set.unmet.empty()) throw std::invalid_argument(set.unmet);
  return set;
}

// What fdpreserve-explain --json writes for `text`, read and analysed as it
// reads and analyses a file.
std::string explanation_json(const std::string& text) {
  // A copy, because text_from_file_bytes() changes its argument and the caller's text is also
  // written out as the exercise file.
  std::string read = text;
  formats::text_from_file_bytes(read);
  const formats::NameEncoding encoding = formats::detect_encoding(read);
  const core::InternedInput input = formats::parse_input(read, /*note_lines=*/true);
  // Unlike the check of answers, this asks for the traced derivation steps, which the explanation
  // is written from.
  const core::Analysis analysis = core::analyse_decomposition(input, core::DerivedSteps::traced);
  return formats::written_to_string([&](std::ostream& out) {
    return formats::write_explanation_json(out, input, analysis, encoding);
  });
}

// Pads to two digits: 7 gives "exercise-07.txt" and 12 "exercise-12.txt". From 100 on the names
// get longer and no longer sort in number order.
std::string numbered(std::size_t number, const char* extension) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return "exercise-" + digits + extension;
}

}  // namespace

std::vector<std::string> exercise_texts(const ExerciseOptions& options,
                                        const std::atomic<bool>* stop) {
  exercise::ExerciseSet set = generated(options, stop);
  std::vector<std::string> texts;
  texts.reserve(set.exercises.size());
  for (exercise::Exercise& drawn : set.exercises)
    texts.push_back(std::move(drawn.text));
  return texts;
}

// Takes no stop flag and returns an unmet condition as text. `texts` is empty then, so look at
// `unmet` first.
ExerciseDraw draw_exercises(const ExerciseOptions& options) {
  exercise::ExerciseSet set = exercise::generate_exercises(internal(options));
  ExerciseDraw draw;
  draw.unmet = std::move(set.unmet);
  if (!draw.unmet.empty()) return draw;
  draw.texts.reserve(set.exercises.size());
  for (exercise::Exercise& drawn : set.exercises)
    draw.texts.push_back(std::move(drawn.text));
  return draw;
}

// Gives the text and the JSON of each exercise in turn, numbered from 1, then the two LaTeX sheets
// and the quiz, all from the same drawn set so that they agree.
std::vector<ExerciseFile> exercise_files(const ExerciseOptions& options,
                                         const std::atomic<bool>* stop) {
  const exercise::ExerciseSet set = generated(options, stop);
  std::vector<ExerciseFile> files;
  for (std::size_t i = 0; i < set.exercises.size(); ++i) {
    // explanation_json() takes no stop flag, so the stop is polled between exercises. stoppable()
    // makes a stop here reach the caller in the same way as one raised while generating.
    stoppable([&] { core::poll_stop(stop); });
    files.push_back({numbered(i + 1, ".txt"), set.exercises[i].text});
    files.push_back({numbered(i + 1, ".json"), explanation_json(set.exercises[i].text)});
  }
  const exercise::SheetLanguage language = internal(options).language;
  files.push_back({"exercises.tex", exercise::latex_exercise_sheet(set.exercises, language)});
  files.push_back({"solutions.tex", exercise::latex_solution_sheet(set.exercises, language)});
  // The quiz gets the seed as well as the language, which the LaTeX sheets do without.
  files.push_back({"quiz.xml", exercise::moodle_quiz(set.exercises,
                                                     exercise::QuizRun{language, options.seed})});
  return files;
}

}  // namespace fdpreserve
