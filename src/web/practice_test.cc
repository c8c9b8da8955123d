// The core's and the generator's headers before the public ones: their names
// resolve before the public types of the same names exist.
#include "analysis/reference/design_by_definition.h"
#include "exercise/exercise.h"
#include "formats/json_forms.h"
#include "formats/letters_reader.h"
#include "formats/reader.h"

#include "web/practice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fdpreserve::web {
using namespace core;
using namespace formats;
using namespace exercise;

namespace {

using json = nlohmann::json;

const char* const kLevels[] = {"easy", "medium", "hard"};

// The level's options as the generator takes them.
exercise::ExerciseOptions generator_options(const fdpreserve::ExerciseOptions& options) {
  exercise::ExerciseOptions generator;
  generator.seed = options.seed;
  generator.attributes = options.attributes;
  generator.dependencies = options.dependencies;
  generator.schemas = options.schemas;
  generator.derived = options.derived;
  generator.preserving = options.preserving;
  return generator;
}

Exercise exercise_of(const char* level, std::uint64_t seed) {
  ExerciseSet set = generate_exercises(generator_options(*practice_options(level, seed)));
  EXPECT_EQ(set.unmet, "");
  return std::move(set.exercises.at(0));
}

std::string names(const InternedInput& input, const std::vector<AttributeId>& ids) {
  std::string text;
  for (AttributeId id : ids)
    text += input.name(id);
  return text;
}

// The exercise's answers by their definitions, over its names as sets: never
// from the analysis that the checks under test use.
DesignByDefinition truth_of(const Exercise& exercise) {
  core::Decomposition decomposition;
  DependencySet dependencies;
  to_model(exercise.input, decomposition, dependencies);
  return design_by_definition(decomposition, dependencies);
}

std::vector<AttributeId> ids_of(const InternedInput& input, const NameSet& names) {
  std::vector<AttributeId> ids;
  for (AttributeId id = 0; id < input.attribute_count(); ++id) {
    if (names.count(Attribute(input.name(id))) > 0) ids.push_back(id);
  }
  return ids;
}

// The keys of R by their definition, as ids, by size and then by names.
std::vector<std::vector<AttributeId>> keys_of_r(const Exercise& exercise) {
  std::vector<std::vector<AttributeId>> keys;
  for (const NameSet& key : truth_of(exercise).keys_of_r)
    keys.push_back(ids_of(exercise.input, key));
  return keys;
}

std::size_t lost_count(const DesignByDefinition& truth) {
  return static_cast<std::size_t>(
      std::count(truth.statuses.begin(), truth.statuses.end(), DependencyStatus::lost));
}

// The right answers to the exercise, with the keys written as `keys`.
PracticeAnswers right_answers(const Exercise& exercise, const std::string& keys) {
  const DesignByDefinition truth = truth_of(exercise);
  PracticeAnswers answers;
  answers.preserving = truth.preserving ? "yes" : "no";
  for (std::size_t d = 0; d < truth.statuses.size(); ++d) {
    if (truth.statuses[d] != DependencyStatus::lost) continue;
    if (!answers.lost.empty()) answers.lost += ',';
    answers.lost += std::to_string(d + 1);
  }
  answers.lossless = truth.lossless ? "yes" : "no";
  answers.keys = keys;
  for (std::size_t s = 0; s < truth.forms.size(); ++s) {
    if (s > 0) answers.forms += ',';
    answers.forms += form_name(truth.forms[s]);
  }
  return answers;
}

// The keys of R written as "AB, CD", or as "{A,B}, {C,D}" with `braces`.
std::string keys_text(const Exercise& exercise, bool braces) {
  std::string text;
  for (const std::vector<AttributeId>& key : keys_of_r(exercise)) {
    if (!text.empty()) text += ", ";
    if (!braces) {
      text += names(exercise.input, key);
      continue;
    }
    text += '{';
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (i > 0) text += ',';
      text += exercise.input.name(key[i]);
    }
    text += '}';
  }
  return text;
}

json check(const char* level, std::uint64_t seed, const PracticeAnswers& answers) {
  return json::parse(practice_check(std::to_string(seed), level, answers));
}

// The shown exercise is the generator's, as a sheet that reads back as its
// standard text, with the questions' lists and nothing of the answers.
TEST(Practice, ExerciseIsTheGeneratorsAsASheet) {
  for (const char* level : kLevels) {
    for (std::uint64_t seed : {1U, 2U, 1234U}) {
      SCOPED_TRACE(std::string(level) + " " + std::to_string(seed));
      const Exercise exercise = exercise_of(level, seed);
      const json shown = json::parse(practice_exercise(" " + std::to_string(seed), level));
      EXPECT_EQ(shown["seed"], std::to_string(seed));
      EXPECT_EQ(shown["level"], level);
      EXPECT_EQ(shown["arguments"], practice_arguments(level));
      EXPECT_EQ(shown["standard_text"], exercise.text);
      const LettersReading sheet = read_letters(shown["text"].get<std::string>());
      ASSERT_FALSE(sheet.error) << shown["text"];
      core::Decomposition decomposition;
      DependencySet dependencies;
      parse_input(exercise.text, decomposition, dependencies);
      EXPECT_EQ(sheet.input.decomposition, decomposition);
      EXPECT_EQ(sheet.input.dependencies, dependencies);
      EXPECT_EQ(shown["schemas"].size(), decomposition.size());
      EXPECT_EQ(shown["dependencies"].size(), dependencies.size());
      EXPECT_EQ(shown["dependencies"][0]["lhs"], json(dependencies[0].lhs));
      for (const char* answer : {"verdict", "lossless", "keys", "forms", "summary", "answer"})
        EXPECT_FALSE(shown.contains(answer)) << answer;
    }
  }
  EXPECT_EQ(json::parse(practice_exercise("12x", "easy"))["error"], "seed");
  EXPECT_EQ(json::parse(practice_exercise("", "easy"))["error"], "seed");
  EXPECT_EQ(json::parse(practice_exercise("1", "expert"))["error"], "level");
  EXPECT_EQ(json::parse(practice_check("1", "expert", {}))["error"], "level");
}

// Right answers, keys written either way or in lower case, give N of N;
// nothing answered gives none.
TEST(Practice, RightAnswersScoreInFull) {
  for (const char* level : kLevels) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::string(level) + " " + std::to_string(seed));
      const Exercise exercise = exercise_of(level, seed);
      const std::size_t total =
          3 + exercise.input.dependency_count() + exercise.input.schemas.size();
      std::string lower = keys_text(exercise, false);
      for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (const std::string& keys :
           {keys_text(exercise, false), keys_text(exercise, true), lower}) {
        const json checked = check(level, seed, right_answers(exercise, keys));
        EXPECT_EQ(checked["right"], total) << keys;
        EXPECT_EQ(checked["total"], total);
        EXPECT_EQ(checked["keys"]["verdict"], "right") << keys;
      }
      const DesignByDefinition truth = truth_of(exercise);
      const json none = check(level, seed, {});
      EXPECT_EQ(none["right"], exercise.input.dependency_count() - lost_count(truth));
      EXPECT_EQ(none["preserving"]["verdict"], "wrong");
      EXPECT_EQ(none["keys"]["verdict"], "wrong");
      EXPECT_EQ(none["forms"][0]["verdict"], "wrong");
      // The analysis to explain them comes with the check.
      EXPECT_EQ(none["dependencies"].size(), exercise.input.dependency_count());
      EXPECT_EQ(none["summary"]["design"]["lowest_form"], form_name(truth.lowest));
    }
  }
}

// The places of `lost` ("1,3") with place 1 turned over.
std::string with_first_turned(const std::string& lost) {
  std::set<std::size_t> places;
  for (std::size_t i = 0; i < lost.size();) {
    std::size_t end = lost.find(',', i);
    if (end == std::string::npos) end = lost.size();
    places.insert(std::stoul(lost.substr(i, end - i)));
    i = end + 1;
  }
  if (places.erase(1) == 0) places.insert(1);
  std::string text;
  for (std::size_t place : places) {
    if (!text.empty()) text += ',';
    text += std::to_string(place);
  }
  return text;
}

json names_json(const InternedInput& input, const std::vector<AttributeId>& ids) {
  json list = json::array();
  for (AttributeId id : ids)
    list.push_back(std::string(input.name(id)));
  return list;
}

// Each kind of wrong answer is marked wrong, alone, with what explains it.
TEST(Practice, WrongAnswersAreMarkedWithTheirReasons) {
  // An exercise with a lost dependency, a kept one and a key of two names.
  const char* level = "hard";
  std::uint64_t seed = 0;
  Exercise exercise;
  DesignByDefinition truth;
  for (;;) {
    exercise = exercise_of(level, ++seed);
    truth = truth_of(exercise);
    const std::size_t lost = lost_count(truth);
    if (lost > 0 && lost < exercise.input.dependency_count() && truth.keys_of_r[0].size() > 1)
      break;
  }
  const InternedInput& input = exercise.input;
  const std::string keys = keys_text(exercise, false);
  const PracticeAnswers right = right_answers(exercise, keys);
  const std::size_t total = 3 + input.dependency_count() + input.schemas.size();
  auto only_one_wrong = [&](const PracticeAnswers& answers) {
    const json checked = check(level, seed, answers);
    EXPECT_EQ(checked["right"], total - 1) << checked.dump();
    return checked;
  };

  PracticeAnswers answers = right;
  answers.preserving = right.preserving == "yes" ? "no" : "yes";
  EXPECT_EQ(only_one_wrong(answers)["preserving"]["verdict"], "wrong");

  // The first dependency marked against its status; its reached set, or its
  // steps, come with the analysis.
  answers = right;
  answers.lost = with_first_turned(right.lost);
  const bool first_lost = truth.statuses[0] == DependencyStatus::lost;
  json checked = only_one_wrong(answers);
  EXPECT_EQ(checked["lost"][0]["verdict"], "wrong");
  EXPECT_EQ(checked["lost"][0]["answer"], first_lost);
  EXPECT_EQ(checked["lost"][1]["verdict"], "right");
  EXPECT_EQ(checked["dependencies"][0]["status"] == "lost", first_lost);
  EXPECT_EQ(checked["dependencies"][0].contains("reached"), first_lost);

  answers = right;
  answers.lossless = right.lossless == "yes" ? "no" : "yes";
  checked = only_one_wrong(answers);
  EXPECT_EQ(checked["lossless"]["verdict"], "wrong");
  EXPECT_FALSE(checked["summary"]["lossless"]["tableau"].is_null());

  answers = right;
  const std::string first_form = form_name(truth.forms[0]);
  answers.forms =
      std::string(first_form == "BCNF" ? "1NF" : "BCNF") + right.forms.substr(first_form.size());
  checked = only_one_wrong(answers);
  EXPECT_EQ(checked["forms"][0]["verdict"], "wrong");
  EXPECT_EQ(checked["forms"][0]["answer"], first_form);
  EXPECT_EQ(checked["summary"]["forms"]["schemas"][0]["form"], first_form);

  // Keys: the first left out; then with a name too many; a proper part of
  // it, which is no superkey; a name outside R; a field that cannot be read.
  const std::vector<std::vector<AttributeId>> all_keys = keys_of_r(exercise);
  const std::vector<AttributeId>& key = all_keys[0];
  std::string others;
  for (std::size_t k = 1; k < all_keys.size(); ++k)
    others += ", " + names(input, all_keys[k]);
  answers = right;
  answers.keys = others.empty() ? "" : others.substr(2);
  checked = only_one_wrong(answers);
  EXPECT_EQ(checked["keys"]["verdict"], "wrong");
  EXPECT_EQ(checked["keys"]["missing"], json::array({names_json(input, key)}));

  AttributeId outside = 0;
  while (std::find(key.begin(), key.end(), outside) != key.end())
    ++outside;
  std::vector<AttributeId> more = key;
  more.push_back(outside);
  std::sort(more.begin(), more.end());
  answers.keys = names(input, more) + others;
  checked = only_one_wrong(answers);
  EXPECT_EQ(checked["keys"]["not_minimal"],
            json::array({{{"given", names_json(input, more)}, {"key", names_json(input, key)}}}));

  const std::vector<AttributeId> part(key.begin(), key.end() - 1);
  answers.keys = keys + ", " + names(input, part);
  checked = only_one_wrong(answers);
  DependencySet dependencies;
  core::Decomposition decomposition;
  to_model(input, decomposition, dependencies);
  AttributeList start;
  for (AttributeId id : part)
    start.emplace_back(input.name(id));
  const NameSet closed =
      closure_by_fixpoint(NameSet(start.begin(), start.end()), as_name_sets(dependencies));
  EXPECT_EQ(checked["keys"]["not_superkey"],
            json::array({{{"given", start}, {"closure", closed}}}));
  EXPECT_EQ(checked["keys"]["missing"], json::array());

  answers.keys = keys + ", Z";
  EXPECT_EQ(only_one_wrong(answers)["keys"]["unknown"], json::array({"Z"}));

  answers.keys = keys + " AB";
  checked = only_one_wrong(answers);
  EXPECT_NE(checked["keys"]["error"]["en"].get<std::string>().find("a blank between letters"),
            std::string::npos);
  EXPECT_NE(checked["keys"]["error"]["hu"].get<std::string>().find("szóköz"), std::string::npos);
}

}  // namespace

}  // namespace fdpreserve::web
