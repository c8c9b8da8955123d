/*
 * Finds exercises by rejection: it draws random candidates and keeps those that meet the asked
 * answers, until the requested number is found or one search runs out of tries. A candidate passes
 * the shape test, then the asks from cheap to costly, then the test for settled answers, then a
 * comparison with the structures accepted earlier in the run. Names are drawn after acceptance,
 * and the accepted candidate is analysed afresh with its derived steps kept. One random source,
 * seeded once per run, feeds both candidates and names, so the order of draws decides the result.
 */
#include "exercise/exercise.h"

#include <algorithm>
#include <array>
#include <utility>

#include "analysis/answer_kinds.h"
#include "analysis/lossless/chase.h"
#include "analysis/preservation/cover.h"
#include "exercise/attribute_names.h"
#include "exercise/candidate.h"
#include "exercise/random_source.h"
#include "exercise/structure_signature.h"

namespace fdpreserve::exercise {
using namespace core;

namespace {

// The optionals are tested for being set, not for their value: preserving = false is an ask too.
// The order here is the order of testing in generate_exercises, and not_found relies on it to name
// the first ask that stopped the search.
std::vector<Question> asks_of(const ExerciseOptions& options) {
  std::vector<Question> asks;
  if (options.preserving) asks.push_back(Question::preserving);
  if (options.derived) asks.push_back(Question::derived);
  if (options.lossless) asks.push_back(Question::lossless);
  if (options.lowest_form) asks.push_back(Question::lowest_form);
  if (options.keys) asks.push_back(Question::keys);
  return asks;
}

// Reads the optional behind the ask without a check, so the ask must come from asks_of on the same
// options.
std::string describe(Question ask, const ExerciseOptions& options) {
  switch (ask) {
    case Question::preserving:
      return *options.preserving ? "a dependency-preserving decomposition"
                                 : "a decomposition that loses a dependency";
    case Question::derived:
      return "a dependency preserved only through several sub-schemas";
    case Question::lossless:
      return *options.lossless ? "a lossless join" : "a lossy join";
    case Question::lowest_form:
      return std::string(form_name(*options.lowest_form)) +
             " as the lowest form of the sub-schemas";
    case Question::keys:
      return "exactly " + std::to_string(*options.keys) + (*options.keys == 1 ? " key" : " keys") +
             " of R";
  }
  return {};
}

// A candidate's answers, worked out question by question as the asks need
// them: most candidates fail on the cheap questions (preservation, then the
// chase) and never get to the keys and the normal forms.
class Answers {
 public:
  explicit Answers(const InternedInput& input) : input_(input) {}

  bool holds(Question ask, const ExerciseOptions& options) {
    switch (ask) {
      case Question::preserving:
        return preservation().preserving == *options.preserving;
      case Question::derived:
        return status_counts(preservation())[index_of(DependencyStatus::derived)] > 0;
      case Question::lossless:
        // A chase without a verdict gives an empty optional, which equals neither true nor false,
        // so such a candidate fails the ask either way.
        return lossless() == *options.lossless;
      case Question::lowest_form:
        return analysis().forms.lowest == *options.lowest_form;
      case Question::keys:
        return analysis().forms.keys_of_r.keys.size() == *options.keys;
    }
    return false;
  }

  // Makes the full analysis once and keeps it. The dependency index is moved into it, so implying_
  // must not be read afterwards; lossless() looks at analysis_ first for that reason.
  const Analysis& analysis() {
    if (!analysis_) {
      if (!implying_) implying_ = implying_subset(input_);
      analysis_ = analyse_decomposition(input_, DerivedSteps::none, kDefaultWorkBudget,
                                        std::move(*implying_));
    }
    return *analysis_;
  }

 private:
  const Explanation& preservation() {
    if (analysis_) return analysis_->preservation;
    if (!preservation_) preservation_ = explain_preservation(input_, false);
    return *preservation_;
  }
  std::optional<bool> lossless() {
    if (analysis_) return analysis_->lossless.chase.lossless;
    if (!implying_) implying_ = implying_subset(input_);
    return chase(input_.schemas, *implying_, input_.attribute_count()).lossless;
  }

  // Held by reference, so the input must outlive this object. The three optionals below are
  // caches, filled on first use.
  const InternedInput& input_;
  std::optional<Explanation> preservation_;
  std::optional<DependencyIndex> implying_;
  std::optional<Analysis> analysis_;
};

// Whatever is asked, an exercise's answers must be known whole, and few
// enough for a quiz to grade. The worked solution shows the chase's steps:
// a verdict that the quick tests gave alone has none to show.
bool answers_settled(const Analysis& analysis) {
  const std::size_t lost = status_counts(analysis.preservation)[index_of(DependencyStatus::lost)];
  return analysis.forms.lowest_decided && analysis.forms.keys_of_r.complete &&
         analysis.forms.keys_of_r.keys.size() <= kMaxKeys && lost <= kMaxDependencies &&
         analysis.lossless.chase.lossless.has_value() && !analysis.lossless.chase.by_quick_tests;
}

std::string list_of(const std::vector<Question>& asks, const ExerciseOptions& options) {
  std::string text;
  for (std::size_t i = 0; i < asks.size(); ++i) {
    if (i > 0) text += i + 1 == asks.size() ? " and " : ", ";
    text += describe(asks[i], options);
  }
  return text;
}

// n choose k, for n up to kMaxAttributes.
std::uint64_t choose(std::size_t n, std::size_t k) {
  // Before step i, c is n choose i, so the product divides evenly and no fraction is lost. For n =
  // 6, k = 3 it runs 6, 15, 20. Multiplying before dividing is what keeps this exact.
  std::uint64_t c = 1;
  for (std::size_t i = 0; i < k; ++i)
    c = c * (n - i) / (i + 1);
  return c;
}

std::string out_of_range(const char* option, std::size_t low, std::size_t high) {
  return std::string(option) + " takes a number from " + std::to_string(low) + " to " +
         std::to_string(high);
}

// Per ask, how many candidates that looked like exercises met it and every
// ask before it.
using Tally = std::vector<std::size_t>;

// Here found counts the exercises accepted before the failed search, and reached is the tally of
// that search alone.
std::string not_found(const std::vector<Question>& asks, const ExerciseOptions& options,
                      const Tally& reached, std::size_t found) {
  const std::string tries = " in " + std::to_string(options.max_candidates) + " tries";
  const std::string where = found == 0 ? std::string("no exercise found")
                                       : "exercise " + std::to_string(found + 1) + " not found";
  for (std::size_t i = 0; i < asks.size(); ++i) {
    // The first zero marks the ask that no candidate met together with those before it. With a
    // tally of 40, 0, 0 the message names the first two asks and leaves out the third, which was
    // not tested.
    if (reached[i] > 0) continue;
    std::string unmet = where + " with ";
    if (i == 0) {
      unmet += describe(asks[0], options);
    } else {
      unmet += list_of({asks.begin(), asks.begin() + static_cast<std::ptrdiff_t>(i + 1)}, options);
      unmet += " together";
    }
    return unmet + tries;
  }
  // Reached when no ask has a zero count, or there are no asks: candidates did meet them, but
  // failed the settled-answers test or repeated a known structure.
  return "only " + std::to_string(found) + " different exercises found" +
         (asks.empty() ? std::string() : " with " + list_of(asks, options)) + tries;
}

Exercise make_exercise(const Candidate& candidate, const ExerciseOptions& options,
                       RandomSource& random) {
  const std::vector<std::string> names =
      attribute_names(options.names, options.language, candidate.attribute_count, random);
  Exercise exercise;
  exercise.text = input_text(candidate, names);
  exercise.input = interned(candidate, names);
  DependencyIndex implying = implying_subset(exercise.input);
  // The design must be proposed before the analysis, which takes the index over by move.
  exercise.synthesis = propose_design(exercise.input, implying, NormalForm::third);
  exercise.analysis = analyse_decomposition(exercise.input, DerivedSteps::kept, kDefaultWorkBudget,
                                            std::move(implying));
  return exercise;
}

}  // namespace

// The range checks come first because the later ones build on them: choose() is exact and does not
// overflow for the attribute numbers let through here. The first reason found is the one returned.
std::string impossible_ask(const ExerciseOptions& options) {
  const std::size_t n = options.attributes;
  if (options.count < 1 || options.count > kMaxExercises) {
    return out_of_range("--count", 1, kMaxExercises);
  }
  if (n < 2 || n > kMaxAttributes) return out_of_range("--attributes", 2, kMaxAttributes);
  if (options.dependencies < 1 || options.dependencies > kMaxDependencies) {
    return out_of_range("--dependencies", 1, kMaxDependencies);
  }
  if (options.schemas < 1 || options.schemas > kMaxSchemas) {
    return out_of_range("--schemas", 1, kMaxSchemas);
  }
  if (options.keys && (*options.keys < 1 || *options.keys > kMaxKeys)) {
    return out_of_range("--keys", 1, kMaxKeys);
  }
  if (options.schemas == 1) {
    // Comparing the optional with false is true only when false was asked for; an unset answer
    // passes.
    if (options.lossless == false) return "one sub-schema always gives a lossless join";
    if (options.preserving == false) {
      return "one sub-schema holds every dependency: the decomposition cannot lose one";
    }
    if (options.derived) {
      return "one sub-schema holds every dependency: none is preserved through several";
    }
  }
  // A dependency has one status, so a lost one and a derived one must be two different
  // dependencies.
  if (options.derived && options.preserving == false && options.dependencies < 2) {
    return "one dependency cannot be both lost and preserved through several sub-schemas";
  }
  // Sub-schemas of 2 to n-1 names, none inside another, number at most the
  // largest layer of such sets (Sperner's theorem).
  if (options.schemas > 1) {
    // With 2 attributes no size lies between 2 and n-1, hence 0. With 3 the sets are the 3 pairs,
    // the same number as 3 choose 1. With 4 the limit is 6, so 7 sub-schemas are refused.
    const std::uint64_t most = n < 3 ? 0 : choose(n, n / 2);
    if (options.schemas > most) {
      return std::to_string(n) + " attributes make at most " + std::to_string(most) +
             " sub-schemas of two or more names with none inside another";
    }
  }
  // Keys are sets none inside another too.
  if (options.keys && *options.keys > choose(n, n / 2)) {
    return std::to_string(n) + " attributes have at most " + std::to_string(choose(n, n / 2)) +
           " keys";
  }
  if (options.keys && *options.keys > 1 && options.dependencies < 1) {
    return "without dependencies R has one key";
  }
  return {};
}

ExerciseSet generate_exercises(const ExerciseOptions& options, StopFlag stop) {
  ExerciseSet set;
  set.unmet = impossible_ask(options);
  if (!set.unmet.empty()) return set;
  const std::vector<Question> asks = asks_of(options);
  // The search uses plain letters whatever name style was asked for, as the answers do not depend
  // on the names. At most 26 attributes get this far, so the letters end at Z.
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < options.attributes; ++i)
    letters.emplace_back(1, static_cast<char>('A' + i));
  RandomSource random(options.seed);
  // Signatures of the exercises accepted in this run; it outlives the single search so that a
  // later exercise cannot repeat an earlier structure.
  std::vector<std::vector<std::uint32_t>> seen;
  for (std::size_t e = 0; e < options.count; ++e) {
    Tally reached(asks.size(), 0);
    bool found = false;
    for (std::size_t tries = 0; tries < options.max_candidates && !found; ++tries) {
      poll_stop(stop);
      const Candidate candidate = draw_candidate(options, random);
      if (!looks_like_exercise(candidate, options.dependencies)) continue;
      const InternedInput input = interned(candidate, letters);
      Answers answers(input);
      std::size_t met = 0;
      // Stops at the first ask that fails, so an ask is counted only for candidates that met those
      // before it.
      while (met < asks.size() && answers.holds(asks[met], options))
        ++reached[met++];
      // The full analysis is requested only once the asks are met, which spares most candidates
      // its cost.
      if (met < asks.size() || !answers_settled(answers.analysis())) continue;
      std::vector<std::uint32_t> signature = structure_signature(candidate);
      if (std::find(seen.begin(), seen.end(), signature) != seen.end()) continue;
      seen.push_back(std::move(signature));
      set.exercises.push_back(make_exercise(candidate, options, random));
      found = true;
    }
    if (!found) {
      set.unmet = not_found(asks, options, reached, e);
      // One failed search empties the whole set: a caller gets the full number of exercises or
      // none.
      set.exercises.clear();
      return set;
    }
  }
  return set;
}

}  // namespace fdpreserve::exercise
