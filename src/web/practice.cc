/*
 * Sets practice exercises and marks the answers without keeping anything between calls. Seed and
 * level are all that identifies an exercise: the check draws it again and works out the right
 * answers itself, so it relies on draw_exercises() giving the same text for the same options.
 * draw() yields either that text or a finished error document, which both entry points hand back
 * as it is. The check then runs a session of its own over the text, to add the explanation to the
 * marks.
 */
#include "web/practice.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "fdpreserve/fdpreserve.h"
#include "web/web_session.h"

namespace fdpreserve::web {

namespace {

// The numbers drive the draw, while `arguments` is only shown to the page, so the two must be
// changed together: "--attributes 4" goes with attributes = 4. An empty `preserving` matches a
// level without the --preserving option.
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

// Takes decimal digits with spaces around them: " 42 " gives 42. Empty text, a sign, or a number
// above 64 bits gives nullopt.
std::optional<std::uint64_t> seed_of(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  // from_chars stops at the first non-digit without an error, so "12a" is rejected only by
  // comparing `end`.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

// The exercise's text, or the document that says why there is none.
struct Drawn {
  std::optional<std::string> text;
  std::string error;
};

// The seed is looked at first, so when both seed and level are bad the page hears about the seed.
Drawn draw(std::string_view seed_text, std::string_view level_name) {
  const std::optional<std::uint64_t> seed = seed_of(seed_text);
  if (!seed) return {std::nullopt, R"({"error": "seed"})"};
  const std::optional<ExerciseOptions> options = practice_options(level_name, *seed);
  if (!options) return {std::nullopt, R"({"error": "level"})"};
  ExerciseDraw draw = draw_exercises(*options);
  // No text means that the options could not be met; `unmet` goes to the page along with the
  // error.
  if (draw.texts.empty()) {
    return {std::nullopt, "{\"error\": \"unmet\", \"unmet\": " + json_quoted(draw.unmet) + "}"};
  }
  return {std::move(draw.texts.front()), {}};
}

std::string names_json(const Names& names) {
  std::string json = "[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) json += ", ";
    json += json_quoted(names[i]);
  }
  return json + "]";
}

std::string sets_json(const std::vector<Names>& sets) {
  std::string json = "[";
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (i > 0) json += ", ";
    json += names_json(sets[i]);
  }
  return json + "]";
}

// The quotes are part of the result, so that it can be appended as a JSON value.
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
    // Items are not trimmed, so " 3" and "3a" are passed over. A repeated number counts once.
    if (error == std::errc() && stop == item.data() + item.size()) places.insert(place);
    // After the last item this is one past the size, which ends the loop.
    i = end + 1;
  }
  return places;
}

// Splits at commas and keeps empty items, because an item's position says which sub-schema it
// answers for: "BCNF,,3NF" gives three items with the second empty, and empty text gives one empty
// item. The views point into `text`, which must outlive them.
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
std::string check_keys(const Analysis& analysis, std::string keys_text, bool& right) {
  const Decomposition& exercise = analysis.decomposition();
  const std::vector<Dependency> dependencies = exercise.dependencies();
  // Names are gathered from the dependencies too, so one that occurs in no sub-schema is still
  // known.
  std::set<std::string> names_of_r;
  for (const Names& schema : exercise.schemas())
    names_of_r.insert(schema.begin(), schema.end());
  for (const Dependency& dependency : dependencies) {
    names_of_r.insert(dependency.lhs.begin(), dependency.lhs.end());
    names_of_r.insert(dependency.rhs.begin(), dependency.rhs.end());
  }
  const bool lower_case =
      std::any_of(names_of_r.begin(), names_of_r.end(), [](const std::string& name) {
        return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
      });
  // Students write a, b for A, B when every name of R is in capitals.
  if (!lower_case) {
    for (char& c : keys_text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  const NameSets given = parse_name_sets(keys_text);

  const std::vector<Names> key_lists = analysis.keys().keys;
  // The keys as sets, for comparing without regard to order. Index k means the same key here and
  // in `key_lists`, which keeps the order used for output.
  std::vector<std::set<std::string>> keys;
  keys.reserve(key_lists.size());
  for (const Names& key : key_lists)
    keys.emplace_back(key.begin(), key.end());

  // Each given set ends up in one of these: a key, a superkey that holds a smaller key, or no
  // superkey. A set with an unknown name is left out of all three and only its unknown names are
  // reported.
  std::set<std::set<std::string>> found;
  std::vector<std::pair<Names, Names>> not_minimal;
  std::vector<std::pair<Names, Names>> not_superkey;
  std::set<std::string> unknown;
  for (const Names& set : given.sets) {
    // Going through a set drops repeated names and the order of writing, so B, A is the same
    // answer as A, B.
    const std::set<std::string> names(set.begin(), set.end());
    const Names sorted(names.begin(), names.end());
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
    // std::includes needs both ranges sorted, which std::set provides. With the keys {A} and {B,
    // C}, the answer {A, B} is not minimal and is paired with {A}.
    auto holds = std::find_if(keys.begin(), keys.end(), [&](const std::set<std::string>& key) {
      return std::includes(names.begin(), names.end(), key.begin(), key.end());
    });
    if (holds != keys.end()) {
      not_minimal.emplace_back(sorted, key_lists[static_cast<std::size_t>(holds - keys.begin())]);
    } else {
      // The closure shows which attributes the set fails to reach.
      not_superkey.emplace_back(sorted, closure(sorted, dependencies));
    }
  }
  std::vector<Names> missing;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (found.count(keys[k]) == 0) missing.push_back(key_lists[k]);
  }
  // Finding every key is not enough: one extra set, an unknown name or a parse error makes the
  // answer wrong. Giving the same key twice does no harm.
  right = !given.error && !given.sets.empty() && missing.empty() && not_minimal.empty() &&
          not_superkey.empty() && unknown.empty();

  std::string json = "{\"verdict\": ";
  json += verdict(right);
  json += ", \"answer\": " + sets_json(key_lists);
  json += ", \"error\": ";
  if (given.error) {
    json += "{\"en\": " + json_quoted(given.error->message(Language::en)) +
            ", \"hu\": " + json_quoted(given.error->message(Language::hu)) + "}";
  } else {
    json += "null";
  }
  json += ", \"missing\": " + sets_json(missing);
  // `second` names the member that holds the other half of each pair.
  auto pairs = [](const std::vector<std::pair<Names, Names>>& list, const char* second) {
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
  json += ", \"unknown\": " + names_json(Names(unknown.begin(), unknown.end()));
  return json + "}";
}

}  // namespace

// Options for one draw at the level, or nullopt when no level has that name.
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
  if (!drawn.text) return drawn.error;
  const std::string& text = *drawn.text;
  const Decomposition exercise = parse(text);
  // seed_of() has a value here, since draw() gave a text. Writing the parsed number back tidies
  // the input: " 007 " becomes "7". The text is shown in letters where letters_text() can give it,
  // otherwise in the standard form.
  std::string json = "{\"seed\": " + json_quoted(std::to_string(*seed_of(seed))) +
                     ", \"level\": " + json_quoted(level) +
                     ", \"arguments\": " + json_quoted(practice_arguments(level)) +
                     ", \"text\": " + json_quoted(letters_text(exercise).value_or(text)) +
                     ", \"standard_text\": " + json_quoted(text) +
                     ", \"attributes\": " + names_json(exercise.attributes()) + ", \"schemas\": [";
  for (std::size_t s = 0; s < exercise.schema_count(); ++s) {
    if (s > 0) json += ", ";
    json += names_json(exercise.schema(s));
  }
  json += "], \"dependencies\": [";
  for (std::size_t d = 0; d < exercise.dependency_count(); ++d) {
    if (d > 0) json += ", ";
    const Dependency dependency = exercise.dependency(d);
    json += "{\"lhs\": " + names_json(dependency.lhs) + ", \"rhs\": " + names_json(dependency.rhs) +
            "}";
  }
  return json + "]}";
}

std::string practice_check(std::string_view seed, std::string_view level,
                           const PracticeAnswers& answers) {
  const Drawn drawn = draw(seed, level);
  if (!drawn.text) return drawn.error;
  const std::string& text = *drawn.text;
  // Marking needs the verdicts alone; the derived steps are asked of the session at the end.
  AnalyseOptions verdicts_only;
  verdicts_only.derived_steps = false;
  const Analysis analysis = analyse(parse(text), verdicts_only);
  std::size_t right = 0;
  std::size_t total = 0;
  // Counts one question and returns its verdict, so it must be called once for each. With 3
  // dependencies and 2 forms the total is 1 + 3 + 1 + 1 + 2 = 8.
  auto mark = [&](bool is_right) {
    ++total;
    if (is_right) ++right;
    return verdict(is_right);
  };

  const bool preserving = analysis.preserving();
  std::string json = "{\"preserving\": {\"verdict\": ";
  // Anything but the exact word counts as wrong, including no answer.
  json += mark(answers.preserving == (preserving ? "yes" : "no"));
  json += ", \"answer\": ";
  json += preserving ? "\"yes\"" : "\"no\"";
  json += "}, \"lost\": [";
  const std::set<std::size_t> checked = places_of(answers.lost);
  for (std::size_t d = 0; d < analysis.dependency_count(); ++d) {
    const bool lost = analysis.status(d) == Status::lost;
    json += d > 0 ? ", " : "";
    json += "{\"verdict\": ";
    // Places count from 1. Each dependency is a question of its own, so leaving a kept one
    // unmarked earns a point, and a place past the last dependency changes nothing.
    json += mark(lost == (checked.count(d + 1) > 0));
    json += ", \"answer\": ";
    json += lost ? "true" : "false";
    json += '}';
  }
  // When the analysis has no verdict on losslessness, the expected answer is "no".
  const bool lossless = analysis.lossless().value_or(false);
  json += "], \"lossless\": {\"verdict\": ";
  json += mark(answers.lossless == (lossless ? "yes" : "no"));
  json += ", \"answer\": ";
  json += lossless ? "\"yes\"" : "\"no\"";
  bool keys_right = false;
  json += "}, \"keys\": " + check_keys(analysis, answers.keys, keys_right);
  // check_keys() has already written its verdict, so this call only counts it. All keys together
  // are one question.
  mark(keys_right);
  json += ", \"forms\": [";
  const std::vector<std::string_view> given_forms = split_forms(answers.forms);
  const std::vector<FormVerdict> forms = analysis.forms();
  for (std::size_t s = 0; s < forms.size(); ++s) {
    const std::string_view answer = form_name(forms[s].form);
    // A form not given is wrong, and the spelling must match form_name() exactly.
    const bool is_right = s < given_forms.size() && given_forms[s] == answer;
    json += s > 0 ? ", " : "";
    json += "{\"verdict\": ";
    json += mark(is_right);
    json += ", \"answer\": " + json_quoted(answer) + "}";
  }
  json += "], \"right\": " + std::to_string(right) + ", \"total\": " + std::to_string(total);

  // The analysis as the page shows it, with the sheet's own order.
  WebSession session;
  // This comes first, as the calls below work on the input it sets.
  session.analyse(text);
  json += ", \"summary\": " + session.explain(/*derived_steps=*/true);
  const std::string page = session.explanation_page(0, session.dependency_count());
  // Cuts the "dependencies" member, name and value, out of the page's JSON to splice it in here.
  // The markers must match the session's output to the character, including the line break before
  // "first_lost".
  const std::size_t begin = page.find("\"dependencies\": ");
  const std::size_t end = page.find(",\n \"first_lost\"");
  json += ", " + page.substr(begin, end - begin);
  return json + "}";
}

}  // namespace fdpreserve::web
