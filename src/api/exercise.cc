// The exercise generator through the public library: the program's draws and
// files as values.
#include "fdpreserve/exercise.h"

#include <stdexcept>
#include <utility>

#include "analysis/analysis.h"
#include "api/api_data.h"
#include "api/memory_output.h"
#include "cli/explain_json.h"
#include "cli/reader.h"
#include "cli/text_encoding.h"
#include "exercise/exercise.h"
#include "exercise/latex_sheets.h"
#include "exercise/moodle_quiz.h"

namespace fdpreserve {

namespace {

::ExerciseOptions internal(const ExerciseOptions& options) {
  ::ExerciseOptions e;
  e.count = options.count;
  e.seed = options.seed;
  e.attributes = options.attributes;
  e.dependencies = options.dependencies;
  e.schemas = options.schemas;
  e.preserving = options.preserving;
  e.derived = options.derived;
  e.lossless = options.lossless;
  if (options.lowest_form) {
    e.lowest_form = static_cast<::NormalForm>(static_cast<int>(*options.lowest_form));
  }
  e.keys = options.keys;
  e.names = options.word_names ? NameStyle::words : NameStyle::letters;
  e.language = options.language == Language::hu ? SheetLanguage::hu : SheetLanguage::en;
  return e;
}

ExerciseSet generated(const ExerciseOptions& options, StopFlag stop) {
  ExerciseSet set = stoppable([&] { return generate_exercises(internal(options), stop); });
  if (!set.unmet.empty()) throw std::invalid_argument(set.unmet);
  return set;
}

// What fdpreserve-explain --json writes for `text`, read and analysed as it
// reads and analyses a file.
std::string explanation_json(const std::string& text) {
  std::string read = text;
  text_from_file_bytes(read);
  const NameEncoding encoding = detect_encoding(read);
  const InternedInput input = parse_input(read, /*note_lines=*/true);
  const ::Analysis analysis = analyse_decomposition(input, DerivedSteps::traced);
  return written_to_string(
      [&](std::FILE* out) { return write_explanation_json(out, input, analysis, encoding); });
}

std::string numbered(std::size_t number, const char* extension) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return "exercise-" + digits + extension;
}

}  // namespace

std::vector<std::string> exercise_texts(const ExerciseOptions& options,
                                        const std::atomic<bool>* stop) {
  ExerciseSet set = generated(options, stop);
  std::vector<std::string> texts;
  texts.reserve(set.exercises.size());
  for (Exercise& exercise : set.exercises)
    texts.push_back(std::move(exercise.text));
  return texts;
}

std::vector<ExerciseFile> exercise_files(const ExerciseOptions& options,
                                         const std::atomic<bool>* stop) {
  const ExerciseSet set = generated(options, stop);
  std::vector<ExerciseFile> files;
  for (std::size_t i = 0; i < set.exercises.size(); ++i) {
    stoppable([&] { poll_stop(stop); });
    files.push_back({numbered(i + 1, ".txt"), set.exercises[i].text});
    files.push_back({numbered(i + 1, ".json"), explanation_json(set.exercises[i].text)});
  }
  const SheetLanguage language = internal(options).language;
  files.push_back({"exercises.tex", latex_exercise_sheet(set.exercises, language)});
  files.push_back({"solutions.tex", latex_solution_sheet(set.exercises, language)});
  files.push_back({"quiz.xml", moodle_quiz(set.exercises, language)});
  return files;
}

}  // namespace fdpreserve
