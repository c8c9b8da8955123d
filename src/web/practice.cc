#include "web/practice.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "analysis/closure/closure.h"
#include "formats/json_forms.h"
#include "formats/json_writer.h"
#include "formats/letters_reader.h"
#include "web/web_session.h"

namespace fdpreserve::web {
using namespace core;
using namespace formats;
using namespace exercise;

namespace {

struct Level {
  std::string_view name;
  std::string_view arguments;
  std::size_t attributes;
  std::size_t dependencies;
  std::size_t schemas;
  bool derived;
  std::optional<bool> preserving;
};

// Each level as fdpreserve-exercise's options, as doc/page.md lists them.
constexpr std::array<Level, 3> kLevels = {{
    {"easy", "--attributes 4 --dependencies 3 --schemas 2", 4, 3, 2, false, std::nullopt},
    {"medium", "--attributes 5 --dependencies 5 --schemas 3 --derived", 5, 5, 3, true,
     std::nullopt},
    {"hard", "--attributes 7 --dependencies 7 --schemas 4 --derived --preserving no", 7, 7, 4, true,
     false},
}};

const Level* level_named(std::string_view name) {
  for (const Level& level : kLevels) {
    if (level.name == name) return &level;
  }
  return nullptr;
}

std::optional<std::uint64_t> seed_of(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

// The exercise, or the document that says why there is none.
struct Drawn {
  std::optional<Exercise> exercise;
  std::string error;
};

Drawn draw(std::string_view seed_text, std::string_view level_name) {
  const std::optional<std::uint64_t> seed = seed_of(seed_text);
  if (!seed) return {std::nullopt, R"({"error": "seed"})"};
  const std::optional<ExerciseOptions> options = practice_options(level_name, *seed);
  if (!options) return {std::nullopt, R"({"error": "level"})"};
  ExerciseSet set = generate_exercises(*options);
  if (set.exercises.empty()) {
    return {std::nullopt, "{\"error\": \"unmet\", \"unmet\": " + json_string(set.unmet) + "}"};
  }
  return {std::move(set.exercises.front()), {}};
}

std::string names_json(const InternedInput& input, std::span<const AttributeId> ids) {
  std::string json = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) json += ", ";
    json += json_string(input.name(ids[i]));
  }
  return json + "]";
}

std::string names_json(const AttributeList& names) {
  std::string json = "[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) json += ", ";
    json += json_string(names[i]);
  }
  return json + "]";
}

std::string sets_json(const std::vector<AttributeList>& sets) {
  std::string json = "[";
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (i > 0) json += ", ";
    json += names_json(sets[i]);
  }
  return json + "]";
}

// The exercise as the letters reader gives it: R, the sub-schemas, the
// dependencies.
LettersInput as_sheet(const InternedInput& input) {
  LettersInput sheet;
  to_model(input, sheet.decomposition, sheet.dependencies);
  std::set<AttributeId> all;
  for (std::size_t s = 0; s < input.schemas.size(); ++s)
    all.insert(input.schemas[s].begin(), input.schemas[s].end());
  for (AttributeId id : all)
    sheet.relation.emplace_back(input.name(id));
  return sheet;
}

const char* verdict(bool right) {
  return right ? "\"right\"" : "\"wrong\"";
}

// "1,3" as the set {1, 3}; what is no number is passed over.
std::set<std::size_t> places_of(std::string_view text) {
  std::set<std::size_t> places;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(',', i);
    if (end == std::string_view::npos) end = text.size();
    std::size_t place = 0;
    const std::string_view item = text.substr(i, end - i);
    const auto [stop, error] = std::from_chars(item.data(), item.data() + item.size(), place);
    if (error == std::errc() && stop == item.data() + item.size()) places.insert(place);
    i = end + 1;
  }
  return places;
}

std::vector<std::string_view> split_forms(std::string_view text) {
  std::vector<std::string_view> forms;
  std::size_t i = 0;
  for (;;) {
    const std::size_t end = text.find(',', i);
    forms.push_back(text.substr(i, end == std::string_view::npos ? end : end - i));
    if (end == std::string_view::npos) return forms;
    i = end + 1;
  }
}

// The keys member of the check: the given sets against the keys of R.
std::string check_keys(const Exercise& exercise, std::string keys_text, bool& right) {
  const InternedInput& input = exercise.input;
  const KeyList& truth = exercise.analysis.forms.keys_of_r;
  std::set<std::string> names_of_r;
  bool lower_case = false;
  for (AttributeId id = 0; id < input.attribute_count(); ++id) {
    names_of_r.emplace(input.name(id));
    const std::string_view name = input.name(id);
    lower_case = lower_case ||
                 std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  }
  // Students write a, b for A, B when every name of R is in capitals.
  if (!lower_case) {
    for (char& c : keys_text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  std::optional<LettersError> error;
  const std::vector<AttributeList> given = read_attribute_sets(keys_text, error);

  std::vector<std::set<std::string>> keys;
  std::vector<AttributeList> key_lists;
  for (const std::vector<AttributeId>& key : truth.keys) {
    AttributeList names;
    for (AttributeId id : key)
      names.emplace_back(input.name(id));
    keys.emplace_back(names.begin(), names.end());
    key_lists.push_back(std::move(names));
  }
  DependencySet dependencies;
  Decomposition schemas;
  to_model(input, schemas, dependencies);

  std::set<std::set<std::string>> found;
  std::vector<std::pair<AttributeList, AttributeList>> not_minimal;
  std::vector<std::pair<AttributeList, AttributeList>> not_superkey;
  std::set<std::string> unknown;
  for (const AttributeList& set : given) {
    const std::set<std::string> names(set.begin(), set.end());
    const AttributeList sorted(names.begin(), names.end());
    bool known = true;
    for (const std::string& name : names) {
      if (names_of_r.count(name) == 0) {
        unknown.insert(name);
        known = false;
      }
    }
    if (!known) continue;
    if (std::find(keys.begin(), keys.end(), names) != keys.end()) {
      found.insert(names);
      continue;
    }
    auto holds = std::find_if(keys.begin(), keys.end(), [&](const std::set<std::string>& key) {
      return std::includes(names.begin(), names.end(), key.begin(), key.end());
    });
    if (holds != keys.end()) {
      not_minimal.emplace_back(sorted, key_lists[static_cast<std::size_t>(holds - keys.begin())]);
    } else {
      not_superkey.emplace_back(sorted, attribute_closure(dependencies, sorted));
    }
  }
  std::vector<AttributeList> missing;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (found.count(keys[k]) == 0) missing.push_back(key_lists[k]);
  }
  right = !error && !given.empty() && missing.empty() && not_minimal.empty() &&
          not_superkey.empty() && unknown.empty();

  std::string json = "{\"verdict\": ";
  json += verdict(right);
  json += ", \"answer\": " + sets_json(key_lists);
  json += ", \"error\": ";
  if (error) {
    json += "{\"en\": " + json_string(letters_error_message(*error, Language::en)) +
            ", \"hu\": " + json_string(letters_error_message(*error, Language::hu)) + "}";
  } else {
    json += "null";
  }
  json += ", \"missing\": " + sets_json(missing);
  auto pairs = [](const std::vector<std::pair<AttributeList, AttributeList>>& list,
                  const char* second) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += ", ";
      text += "{\"given\": " + names_json(list[i].first) + ", \"" + second +
              "\": " + names_json(list[i].second) + "}";
    }
    return text + "]";
  };
  json += ", \"not_minimal\": " + pairs(not_minimal, "key");
  json += ", \"not_superkey\": " + pairs(not_superkey, "closure");
  json += ", \"unknown\": " + names_json(AttributeList(unknown.begin(), unknown.end()));
  return json + "}";
}

}  // namespace

std::optional<ExerciseOptions> practice_options(std::string_view level_name, std::uint64_t seed) {
  const Level* level = level_named(level_name);
  if (level == nullptr) return std::nullopt;
  ExerciseOptions options;
  options.seed = seed;
  options.attributes = level->attributes;
  options.dependencies = level->dependencies;
  options.schemas = level->schemas;
  options.derived = level->derived;
  options.preserving = level->preserving;
  return options;
}

std::string practice_arguments(std::string_view level_name) {
  const Level* level = level_named(level_name);
  return level == nullptr ? std::string() : std::string(level->arguments);
}

std::string practice_exercise(std::string_view seed, std::string_view level) {
  const Drawn drawn = draw(seed, level);
  if (!drawn.exercise) return drawn.error;
  const Exercise& exercise = *drawn.exercise;
  const InternedInput& input = exercise.input;
  const LettersInput sheet = as_sheet(input);
  std::string json = "{\"seed\": " + json_string(std::to_string(*seed_of(seed))) +
                     ", \"level\": " + json_string(level) +
                     ", \"arguments\": " + json_string(practice_arguments(level)) +
                     ", \"text\": " + json_string(letters_text(sheet).value_or(exercise.text)) +
                     ", \"standard_text\": " + json_string(exercise.text) +
                     ", \"attributes\": " + names_json(sheet.relation) + ", \"schemas\": [";
  for (std::size_t s = 0; s < input.schemas.size(); ++s) {
    if (s > 0) json += ", ";
    json += names_json(input, input.schemas[s]);
  }
  json += "], \"dependencies\": [";
  for (std::size_t d = 0; d < input.dependency_count(); ++d) {
    if (d > 0) json += ", ";
    json += "{\"lhs\": " + names_json(input, input.lhs[d]) +
            ", \"rhs\": " + names_json(input, input.rhs[d]) + "}";
  }
  return json + "]}";
}

std::string practice_check(std::string_view seed, std::string_view level,
                           const PracticeAnswers& answers) {
  const Drawn drawn = draw(seed, level);
  if (!drawn.exercise) return drawn.error;
  const Exercise& exercise = *drawn.exercise;
  const Analysis& analysis = exercise.analysis;
  std::size_t right = 0;
  std::size_t total = 0;
  auto mark = [&](bool is_right) {
    ++total;
    if (is_right) ++right;
    return verdict(is_right);
  };

  const bool preserving = analysis.preservation.preserving;
  std::string json = "{\"preserving\": {\"verdict\": ";
  json += mark(answers.preserving == (preserving ? "yes" : "no"));
  json += ", \"answer\": ";
  json += preserving ? "\"yes\"" : "\"no\"";
  json += "}, \"lost\": [";
  const std::set<std::size_t> checked = places_of(answers.lost);
  const auto& dependencies = analysis.preservation.dependencies;
  for (std::size_t d = 0; d < dependencies.size(); ++d) {
    const bool lost = dependencies[d].status == DependencyStatus::lost;
    json += d > 0 ? ", " : "";
    json += "{\"verdict\": ";
    json += mark(lost == (checked.count(d + 1) > 0));
    json += ", \"answer\": ";
    json += lost ? "true" : "false";
    json += '}';
  }
  const bool lossless = analysis.lossless.chase.lossless.value_or(false);
  json += "], \"lossless\": {\"verdict\": ";
  json += mark(answers.lossless == (lossless ? "yes" : "no"));
  json += ", \"answer\": ";
  json += lossless ? "\"yes\"" : "\"no\"";
  bool keys_right = false;
  json += "}, \"keys\": " + check_keys(exercise, answers.keys, keys_right);
  mark(keys_right);
  json += ", \"forms\": [";
  const std::vector<std::string_view> given_forms = split_forms(answers.forms);
  const auto& forms = analysis.forms.forms;
  for (std::size_t s = 0; s < forms.size(); ++s) {
    const std::string_view answer = form_name(forms[s].form);
    const bool is_right = s < given_forms.size() && given_forms[s] == answer;
    json += s > 0 ? ", " : "";
    json += "{\"verdict\": ";
    json += mark(is_right);
    json += ", \"answer\": " + json_string(answer) + "}";
  }
  json += "], \"right\": " + std::to_string(right) + ", \"total\": " + std::to_string(total);

  // The analysis as the page shows it, with the sheet's own order.
  WebSession session;
  session.analyse(exercise.text);
  json += ", \"summary\": " + session.explain(/*derived_steps=*/true);
  const std::string page = session.explanation_page(0, session.dependency_count());
  const std::size_t begin = page.find("\"dependencies\": ");
  const std::size_t end = page.find(",\n \"first_lost\"");
  json += ", " + page.substr(begin, end - begin);
  return json + "}";
}

}  // namespace fdpreserve::web
