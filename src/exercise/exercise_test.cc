/*
 * Checks the generator against a second, slower account of the truth: the text of an exercise is
 * parsed again and its answers and shape are worked out by definition over sets of names. The
 * helpers at the top hold those checks and a comparison of two exercises under every renaming. The
 * tests then cover a table of option cases with several seeds, distinct structures within a run,
 * repeatability, the messages for asks that are not met, the word lists and the random source
 * itself.
 */
#include "exercise/exercise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/reference/brute_force.h"
#include "analysis/reference/design_by_definition.h"
#include "exercise/attribute_names.h"
#include "exercise/random_source.h"
#include "formats/reader.h"
#include "formats/text_encoding.h"

namespace fdpreserve::exercise {
using namespace core;
using namespace formats;

namespace {

struct OptionCase {
  const char* name;
  ExerciseOptions options;
};

// Starts from the default options and lets the callable change them in place, so a case names only
// what differs from the defaults.
ExerciseOptions with(auto&& change) {
  ExerciseOptions options;
  change(options);
  return options;
}

// Each case must be within reach of the search for every seed the first test uses, because that
// test treats an unmet ask as a failure.
std::vector<OptionCase> option_cases() {
  return {
      {"defaults", ExerciseOptions{}},
      {"preserving, derived, lossy", with([](ExerciseOptions& o) {
         // A preserving decomposition is lossy exactly when no sub-schema contains a key of R, so
         // these asks can hold together.
         o.preserving = true;
         o.derived = true;
         o.lossless = false;
       })},
      {"lossy, preserving, 2NF", with([](ExerciseOptions& o) {
         o.preserving = true;
         o.lossless = false;
         o.lowest_form = NormalForm::second;
       })},
      {"not preserving, lossless, BCNF, words", with([](ExerciseOptions& o) {
         // The classic conflict: with A, B -> C and C -> B, the sub-schemas A, C and B, C join
         // without loss and are both in BCNF, yet A, B -> C is lost.
         o.preserving = false;
         o.lossless = true;
         o.lowest_form = NormalForm::boyce_codd;
         o.names = NameStyle::words;
       })},
      {"lost and derived, 3NF, Hungarian words", with([](ExerciseOptions& o) {
         // Takes at least two dependencies, one lost and one derived; the default number leaves
         // room for both.
         o.preserving = false;
         o.derived = true;
         o.lowest_form = NormalForm::third;
         o.names = NameStyle::words;
         o.language = SheetLanguage::hu;
       })},
      {"1NF, 3 keys, 8 attributes", with([](ExerciseOptions& o) {
         o.attributes = 8;
         o.dependencies = 7;
         o.schemas = 4;
         o.lowest_form = NormalForm::first;
         o.keys = 3;
       })},
      {"one sub-schema, 2 keys", with([](ExerciseOptions& o) {
         // The single sub-schema is R itself, so the lowest form asked for is the form of R.
         o.schemas = 1;
         o.attributes = 5;
         o.dependencies = 4;
         o.keys = 2;
         o.lowest_form = NormalForm::second;
       })},
      {"small: 3 attributes", with([](ExerciseOptions& o) {
         // Here a sub-schema can only be a pair of names, as it needs two and must not hold all
         // three.
         o.attributes = 3;
         o.dependencies = 2;
         o.schemas = 2;
         o.lossless = true;
       })},
  };
}

// The asked answers, by their definitions over the text's names as sets;
// the analysis handed out with the exercise answers the same.
void expect_asked_answers(const ExerciseOptions& options, const Exercise& exercise) {
  // Works from the text rather than from exercise.input, so an error in writing the text shows up
  // here too.
  Decomposition decomposition;
  DependencySet dependencies;
  parse_input(exercise.text, decomposition, dependencies);
  const DesignByDefinition truth = design_by_definition(decomposition, dependencies);
  // Tests whether an answer was asked for; the value asked for is compared inside.
  if (options.preserving) {
    EXPECT_EQ(truth.preserving, *options.preserving);
  }
  if (options.derived) {
    EXPECT_GT(std::count(truth.statuses.begin(), truth.statuses.end(), DependencyStatus::derived),
              0);
  }
  if (options.lossless) {
    EXPECT_EQ(truth.lossless, *options.lossless);
  }
  if (options.lowest_form) {
    EXPECT_EQ(truth.lowest, *options.lowest_form);
  }
  if (options.keys) {
    EXPECT_EQ(truth.keys_of_r.size(), *options.keys);
  }
  const Analysis& analysis = exercise.analysis;
  EXPECT_EQ(analysis.preservation.preserving, truth.preserving);
  // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this helper
  // only; the calling test goes on.
  ASSERT_EQ(analysis.preservation.dependencies.size(), truth.statuses.size());
  for (std::size_t d = 0; d < truth.statuses.size(); ++d)
    EXPECT_EQ(analysis.preservation.dependencies[d].status, truth.statuses[d]) << d;
  EXPECT_EQ(analysis.lossless.chase.lossless, truth.lossless);
  EXPECT_TRUE(analysis.forms.lowest_decided);
  EXPECT_EQ(analysis.forms.lowest, truth.lowest);
  ASSERT_EQ(analysis.forms.forms.size(), truth.forms.size());
  for (std::size_t s = 0; s < truth.forms.size(); ++s)
    EXPECT_EQ(analysis.forms.forms[s].form, truth.forms[s]) << s;
  EXPECT_TRUE(analysis.forms.keys_of_r.complete);
  // Ids are turned back into names because the reference speaks of names. The lists are compared
  // in order, so both sides must give the keys in the same sequence as well as the same keys.
  std::vector<NameSet> keys;
  for (const std::vector<AttributeId>& key : analysis.forms.keys_of_r.keys) {
    NameSet names;
    for (AttributeId id : key)
      names.emplace(exercise.input.name(id));
    keys.push_back(names);
  }
  EXPECT_EQ(keys, truth.keys_of_r);
}

// What makes it look like an exercise, checked by the definitions over names.
void expect_exercise_shape(const ExerciseOptions& options, const Exercise& exercise) {
  Decomposition decomposition;
  DependencySet dependencies;
  parse_input(exercise.text, decomposition, dependencies);
  ASSERT_EQ(decomposition.size(), options.schemas);
  ASSERT_EQ(dependencies.size(), options.dependencies);
  const std::vector<NameDependency> sets = as_name_sets(dependencies);
  // The union is taken over the sub-schemas alone, so its size shows that they cover the full
  // number of attributes asked for.
  NameSet all;
  for (const AttributeList& schema : decomposition)
    all.insert(schema.begin(), schema.end());
  EXPECT_EQ(all.size(), options.attributes);
  for (std::size_t i = 0; i < decomposition.size(); ++i) {
    const NameSet schema(decomposition[i].begin(), decomposition[i].end());
    EXPECT_GE(schema.size(), std::min<std::size_t>(2, options.attributes));
    for (std::size_t j = 0; j < decomposition.size(); ++j) {
      const NameSet other(decomposition[j].begin(), decomposition[j].end());
      // Inclusion also holds for equal sets, so a repeated sub-schema fails here as well. Both
      // orders of a pair are visited, since either one could lie within the other.
      EXPECT_FALSE(i != j &&
                   std::includes(other.begin(), other.end(), schema.begin(), schema.end()))
          << "sub-schema " << i + 1 << " lies within " << j + 1;
    }
  }
  // At least half of the left sides must have one or two names: of 7 dependencies, 4 short ones
  // pass (8 against 7) and 3 do not (6 against 7).
  std::size_t short_left_sides = 0;
  for (std::size_t d = 0; d < sets.size(); ++d) {
    const NameDependency& dependency = sets[d];
    short_left_sides += dependency.lhs.size() <= 2 ? 1 : 0;
    for (std::size_t e = 0; e < d; ++e)
      EXPECT_NE(sets[e].lhs, dependency.lhs) << "two dependencies with one left side";
    // The dependency under test must be taken out, or it would trivially imply itself.
    std::vector<NameDependency> others = sets;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(d));
    for (const Attribute& b : dependency.rhs) {
      EXPECT_EQ(dependency.lhs.count(b), 0U) << "trivial";
      // The other right-side names join the start because they stay given when b alone is dropped.
      // For A -> B, C and b = B the start is A, C; if the other dependencies lead from there to B,
      // then B is redundant.
      NameSet start = dependency.lhs;
      for (const Attribute& c : dependency.rhs) {
        if (c != b) start.insert(c);
      }
      EXPECT_EQ(closure_by_fixpoint(start, others).count(b), 0U) << "implied by the others";
    }
    // Here the closure uses all dependencies, the tested one included. With A -> B and A, B -> C,
    // dropping B leaves A, which reaches B and through it C, so B would be reported as not needed.
    for (const Attribute& a : dependency.lhs) {
      NameSet rest = dependency.lhs;
      rest.erase(a);
      // A left side of one name has nothing smaller to try except the empty set, which is left
      // out.
      if (rest.empty()) continue;
      const NameSet reached = closure_by_fixpoint(rest, sets);
      for (const Attribute& b : dependency.rhs)
        EXPECT_EQ(reached.count(b), 0U) << a << " is not needed on the left";
    }
  }
  EXPECT_GE(short_left_sides * 2, sets.size()) << "left sides of one or two names mostly";
}

// Whether some renaming of the names of `a` gives `b` (sub-schemas and
// dependencies as sets of sets), by trying every renaming.
bool same_structure(const Exercise& a, const Exercise& b) {
  // The cost grows with the factorial of the attribute number: 5 names mean up to 120 renamings
  // per pair, so this suits small exercises only.
  const InternedInput& x = a.input;
  const InternedInput& y = b.input;
  const std::size_t n = x.attribute_count();
  if (n != y.attribute_count() || x.schemas.size() != y.schemas.size() ||
      x.lhs.size() != y.lhs.size()) {
    return false;
  }
  // Sorts the names inside each set but leaves the order of the sets alone, because left and right
  // sides are matched by position afterwards. Callers sort the outer list when its order should
  // not count.
  auto as_sets = [](const IdLists& lists, const std::vector<AttributeId>& rename) {
    std::vector<std::vector<AttributeId>> sets;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      std::vector<AttributeId> set;
      for (AttributeId id : lists[i])
        set.push_back(rename[id]);
      std::sort(set.begin(), set.end());
      sets.push_back(std::move(set));
    }
    return sets;
  };
  // Pairs each left side with its right side before sorting, so that sorting cannot separate them.
  auto dependencies = [&](const InternedInput& input, const std::vector<AttributeId>& rename) {
    std::vector<std::pair<std::vector<AttributeId>, std::vector<AttributeId>>> pairs;
    const auto lhs = as_sets(input.lhs, rename);
    const auto rhs = as_sets(input.rhs, rename);
    for (std::size_t d = 0; d < lhs.size(); ++d)
      pairs.emplace_back(lhs[d], rhs[d]);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  };
  std::vector<AttributeId> identity(n);
  // The ascending start matters: next_permutation returns false on coming back to sorted order, so
  // starting elsewhere would skip renamings.
  std::iota(identity.begin(), identity.end(), 0);
  auto y_schemas = as_sets(y.schemas, identity);
  std::sort(y_schemas.begin(), y_schemas.end());
  const auto y_dependencies = dependencies(y, identity);
  std::vector<AttributeId> rename = identity;
  do {
    auto x_schemas = as_sets(x.schemas, rename);
    std::sort(x_schemas.begin(), x_schemas.end());
    // The dependencies are renamed only when the sub-schemas already match, which saves work on
    // most renamings.
    if (x_schemas == y_schemas && dependencies(x, rename) == y_dependencies) return true;
  } while (std::next_permutation(rename.begin(), rename.end()));
  return false;
}

// Runs 8 option cases with 3 seeds and 3 exercises each, 72 exercises in all. Asking for three
// also exercises the later searches of a run, which start from an advanced random source.
TEST(Exercise, EveryAskedAnswerHoldsOnExercisesThatLookLikeExercises) {
  for (const OptionCase& c : option_cases()) {
    for (std::uint64_t seed : {1U, 2U, 77U}) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      ExerciseOptions options = c.options;
      options.seed = seed;
      options.count = 3;
      const ExerciseSet set = generate_exercises(options);
      ASSERT_EQ(set.unmet, "");
      ASSERT_EQ(set.exercises.size(), options.count);
      for (const Exercise& exercise : set.exercises) {
        SCOPED_TRACE(exercise.text);
        expect_exercise_shape(options, exercise);
        expect_asked_answers(options, exercise);
        EXPECT_TRUE(is_valid_utf8(exercise.text));
        // The values handed out are the text as the reader reads it.
        const InternedInput read = parse_input(exercise.text);
        // Equal id lists mean that the generator and the reader number the names alike, not merely
        // that the names agree.
        EXPECT_EQ(read.name_bytes, exercise.input.name_bytes);
        EXPECT_EQ(read.schemas, exercise.input.schemas);
        EXPECT_EQ(read.lhs, exercise.input.lhs);
        EXPECT_EQ(read.rhs, exercise.input.rhs);
      }
    }
  }
}

TEST(Exercise, ExercisesOfOneRunDifferBeyondTheirNames) {
  ExerciseOptions options;
  options.attributes = 5;
  options.dependencies = 4;
  options.count = 12;
  options.lossless = true;
  const ExerciseSet set = generate_exercises(options);
  // Needed before the loops: an unmet run returns no exercises, and the comparisons below would
  // then pass without comparing anything.
  ASSERT_EQ(set.unmet, "");
  for (std::size_t i = 0; i < set.exercises.size(); ++i) {
    // Compares each unordered pair once, 66 pairs for 12 exercises.
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(same_structure(set.exercises[i], set.exercises[j]))
          << set.exercises[i].text << "is\n"
          << set.exercises[j].text << "renamed";
    }
  }
}

TEST(Exercise, TheSameOptionsGiveTheSameExercisesAndAnotherSeedOthers) {
  ExerciseOptions options;
  options.count = 4;
  options.names = NameStyle::words;
  options.language = SheetLanguage::hu;
  options.seed = 12345;
  const ExerciseSet first = generate_exercises(options);
  const ExerciseSet again = generate_exercises(options);
  // A neighbouring seed, so the test also shows that close seeds lead to different exercises.
  options.seed = 12346;
  const ExerciseSet other = generate_exercises(options);
  ASSERT_EQ(first.exercises.size(), 4U);
  ASSERT_EQ(again.exercises.size(), 4U);
  ASSERT_EQ(other.exercises.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(first.exercises[i].text, again.exercises[i].text);
    EXPECT_NE(first.exercises[i].text, other.exercises[i].text);
  }
  // The first exercise of a run depends on the seed and the options alone,
  // not on how many follow it.
  options.seed = 12345;
  options.count = 1;
  // Uses at(0) so that an empty result throws and fails the test instead of reading past the end.
  EXPECT_EQ(generate_exercises(options).exercises.at(0).text, first.exercises[0].text);
}

// The cases cover both sources of a message: options refused before any draw, and searches that
// ran out of tries. Each expected text is a fragment, looked for inside the full message.
TEST(Exercise, AsksThatCannotHoldOrAreNotFoundNameWhatWasNotMet) {
  struct Case {
    const char* name;
    ExerciseOptions options;
    const char* unmet;
  };
  const Case cases[] = {
      {"one sub-schema, lossy", with([](ExerciseOptions& o) {
         o.schemas = 1;
         o.lossless = false;
       }),
       "one sub-schema always gives a lossless join"},
      {"one sub-schema, not preserving", with([](ExerciseOptions& o) {
         o.schemas = 1;
         o.preserving = false;
       }),
       "cannot lose one"},
      {"one sub-schema, derived", with([](ExerciseOptions& o) {
         o.schemas = 1;
         o.derived = true;
       }),
       "none is preserved through several"},
      {"2 attributes, 3 keys", with([](ExerciseOptions& o) {
         // With one sub-schema the limit on sub-schemas is not consulted, so the limit on keys is
         // what answers: 2 choose 1 is 2.
         o.attributes = 2;
         o.dependencies = 1;
         o.schemas = 1;
         o.keys = 3;
       }),
       "2 attributes have at most 2 keys"},
      {"4 attributes, 7 sub-schemas", with([](ExerciseOptions& o) {
         o.attributes = 4;
         o.schemas = 7;
       }),
       "4 attributes make at most 6 sub-schemas"},
      {"too many attributes", with([](ExerciseOptions& o) { o.attributes = 27; }),
       "--attributes takes a number from 2 to 26"},
      {"no count", with([](ExerciseOptions& o) { o.count = 0; }),
       "--count takes a number from 1 to 999"},
      {"1NF on 3 attributes in two sub-schemas", with([](ExerciseOptions& o) {
         // Passes the check for impossible options, yet cannot succeed: each sub-schema is a pair
         // of names, and a relation with two attributes is in BCNF. The search therefore uses up
         // its tries without one candidate meeting the ask.
         o.attributes = 3;
         o.dependencies = 2;
         o.schemas = 2;
         o.lowest_form = NormalForm::first;
       }),
       "no exercise found with 1NF as the lowest form of the sub-schemas in 5000 tries"},
      {"more different exercises than there are", with([](ExerciseOptions& o) {
         // On two names the one dependency is A -> B or B -> A, and renaming turns one into the
         // other. The first search succeeds and the second finds nothing new, hence the count of
         // 1.
         o.attributes = 2;
         o.dependencies = 1;
         o.schemas = 1;
         o.count = 3;
       }),
       "only 1 different exercises found in 5000 tries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExerciseOptions options = c.options;
    // Keeps the hopeless searches short and fixes the number that the messages quote.
    options.max_candidates = 5000;
    const ExerciseSet set = generate_exercises(options);
    // Holds for the last case too, where one exercise had been found before the run failed.
    EXPECT_TRUE(set.exercises.empty());
    EXPECT_NE(set.unmet.find(c.unmet), std::string::npos) << set.unmet;
    EXPECT_EQ(set.unmet.find('\n'), std::string::npos);
  }
}

TEST(Exercise, WordsAreDrawnFromTheListOfTheLanguage) {
  for (SheetLanguage language : {SheetLanguage::en, SheetLanguage::hu}) {
    const auto list = word_list(language);
    RandomSource random(9);
    const std::vector<std::string> names =
        attribute_names(NameStyle::words, language, kMaxAttributes, random);
    ASSERT_EQ(names.size(), kMaxAttributes);
    for (const std::string& name : names)
      EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << name;
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // Works on a sorted copy because unique removes only neighbouring duplicates; it returns the
    // end when there were none.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  }
}

TEST(RandomSource, DrawsEveryValueBelowTheBoundAndRepeatsForASeed) {
  RandomSource a(5);
  // Kept in step with the first source by one draw per round, so a difference at any round shows
  // up.
  RandomSource b(5);
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 700; ++i) {
    const std::uint32_t x = a.below(7);
    // An ASSERT, since the value is used as an index right after.
    ASSERT_LT(x, 7U);
    ++seen[x];
    EXPECT_EQ(b.below(7), x);
  }
  // 700 draws over 7 values give 100 each on average, so more than 50 is a loose bound. The seed
  // is fixed, so the outcome does not vary between runs.
  for (int count : seen)
    EXPECT_GT(count, 50);
  // splitmix64's first output for seed 0, as published with the algorithm.
  EXPECT_EQ(RandomSource(0).next(), 0xe220a8397b1dcdafULL);
}

}  // namespace

}  // namespace fdpreserve::exercise
