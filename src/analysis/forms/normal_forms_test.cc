/*
 * Holds normal_form to three standards: the form worked out from the definition on random small
 * inputs, a table of exercises with known keys and forms, and large sets whose number of keys is
 * exponential. In the random and large tests a verdict goes through expect_sound, which compares
 * it with the true form and passes a reported violation on to expect_breaks. That helper checks
 * the violation by fixpoint closures over names, independently of the ClosureComputer that
 * produced it. Small budgets are tried too, where a verdict may stay undecided but must not claim
 * too much.
 */
#include "analysis/forms/normal_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "analysis/reference/brute_force.h"
#include "analysis/reference/forms_by_definition.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

using L = AttributeList;

// Relies on the forms being numbered one apart from the weakest up: a verdict of second comes with
// a violation of third.
NormalForm next_up(NormalForm form) {
  return static_cast<NormalForm>(static_cast<int>(form) + 1);
}

// The closure runs over all the dependencies, so names outside the set can take part in reaching
// it.
bool superkey(const NameSet& names, const NameSet& set,
              const std::vector<NameDependency>& dependencies) {
  const NameSet reached = closure_by_fixpoint(names, dependencies);
  return std::includes(reached.begin(), reached.end(), set.begin(), set.end());
}

// Whether `v` breaks the rule of `broken` in `set`, checked through closures
// of names and the true prime names.
void expect_breaks(const FormViolation& v, NormalForm broken, const InternedInput& input,
                   const NameSet& set, const std::vector<NameDependency>& dependencies,
                   const NameSet& prime) {
  const NameSet lhs = names_of(input, v.lhs);
  const Attribute rhs(input.name(v.rhs));
  EXPECT_TRUE(std::includes(set.begin(), set.end(), lhs.begin(), lhs.end()));
  EXPECT_TRUE(set.count(rhs) && !lhs.count(rhs)) << rhs;
  EXPECT_TRUE(closure_by_fixpoint(lhs, dependencies).count(rhs)) << rhs;
  // For 2NF this needs no check of its own: lhs is shown below to be a proper subset of a key from
  // which no name can be dropped.
  if (broken != NormalForm::second) {
    EXPECT_FALSE(superkey(lhs, set, dependencies));
  }
  // A BCNF violation may well have a prime rhs, as Teacher -> Course does in the table below.
  if (broken != NormalForm::boyce_codd) {
    EXPECT_FALSE(prime.count(rhs)) << rhs;
  }
  if (broken == NormalForm::second) {
    const NameSet key = names_of(input, v.key);
    EXPECT_TRUE(superkey(key, set, dependencies));
    // Dropping one name at a time is enough to prove the key minimal. Closures only grow with
    // their start, so if a smaller subset were a superkey, some key less one name containing it
    // would be one too.
    for (const Attribute& name : key) {
      NameSet less = key;
      less.erase(name);
      EXPECT_FALSE(superkey(less, set, dependencies)) << name;
    }
    EXPECT_TRUE(std::includes(key.begin(), key.end(), lhs.begin(), lhs.end()));
    // Together with the inclusion above, the smaller size makes lhs a proper subset.
    EXPECT_LT(lhs.size(), key.size());
  } else {
    EXPECT_TRUE(v.key.empty());
  }
}

// What any verdict must satisfy, whatever the budget.
void expect_sound(const FormVerdict& verdict, const FormsByDefinition& truth,
                  const InternedInput& input, const NameSet& set,
                  const std::vector<NameDependency>& dependencies) {
  // A search cut short may report a lower form than the true one, but not a higher one.
  EXPECT_LE(verdict.form, truth.form);
  if (verdict.decided) {
    EXPECT_EQ(verdict.form, truth.form);
  }
  // A violation is owed exactly when the verdict is final and below BCNF. An undecided verdict
  // must not carry one.
  EXPECT_EQ(verdict.violation.has_value(),
            verdict.decided && verdict.form != NormalForm::boyce_codd);
  if (verdict.violation) {
    expect_breaks(*verdict.violation, next_up(verdict.form), input, set, dependencies, truth.prime);
  }
}

TEST(NormalForm, MatchesTheDefinitionOnSmallInputs) {
  // The fixed seed repeats the same draws, so the minimum counts at the end do not pass or fail by
  // chance.
  std::mt19937 random(1215);
  // Indexed by the number of the form, first to boyce_codd.
  int count[4] = {};
  int cut_short = 0, unlike_written = 0, outside_every = 0;
  for (int round = 0; round < 14000; ++round) {
    const SmallInput small = random_form_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const std::vector<NameDependency> dependencies = as_name_sets(small.dependencies);
    const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
    // One computer serves every call of the round, so the verdicts must not depend on what an
    // earlier call left in it.
    ClosureComputer closure(index, input.attribute_count());
    // A small bound, so that closures are both kept and not.
    ClosureShortcuts shortcuts(index, 40);
    NameSet in_some;
    for (const L& schema : small.decomposition)
      in_some.insert(schema.begin(), schema.end());
    // Fewer names in the schemas than were interned means that some occur in the dependencies
    // alone.
    const bool outside = in_some.size() < input.attribute_count();
    for (std::size_t s = 0; s < input.schemas.size(); ++s) {
      const NameSet set = names_of(input, input.schemas[s]);
      const FormsByDefinition truth = forms_by_definition(set, dependencies);
      ++count[static_cast<int>(truth.form)];
      outside_every += outside ? 1 : 0;
      // The form that the dependencies written within the set alone give.
      std::vector<NameDependency> written;
      // With the set {A, B, C}, B -> X and X -> C are both left out here, although B -> C follows
      // from them within the set.
      for (const NameDependency& d : dependencies) {
        if (std::includes(set.begin(), set.end(), d.lhs.begin(), d.lhs.end()) &&
            std::includes(set.begin(), set.end(), d.rhs.begin(), d.rhs.end())) {
          written.push_back(d);
        }
      }
      unlike_written += forms_by_definition(set, written).form != truth.form ? 1 : 0;

      WorkBudget budget;
      const FormVerdict verdict = normal_form(input.schemas[s], closure, budget);
      EXPECT_TRUE(verdict.decided);
      EXPECT_TRUE(verdict.keys.complete);
      expect_sound(verdict, truth, input, set, dependencies);

      // Limits from 0 to 149 stop many searches at different points, including before any work is
      // done.
      WorkBudget small_budget{.limit = random() % 150};
      const FormVerdict partial = normal_form(input.schemas[s], closure, small_budget);
      expect_sound(partial, truth, input, set, dependencies);
      // The work may pass the limit, but by no more than the number of dependencies plus one.
      EXPECT_LE(small_budget.used, small_budget.limit + index.size() + 1);
      cut_short += partial.decided ? 0 : 1;

      // With the shortcuts shared by the sub-schemas, as the design's forms
      // use them: the same verdict.
      WorkBudget shortcut_budget;
      const FormVerdict quick = normal_form(input.schemas[s], closure, shortcut_budget, &shortcuts);
      EXPECT_TRUE(quick.decided);
      EXPECT_EQ(quick.form, verdict.form);
      // The shortcuts may change the cost, not the keys found.
      EXPECT_EQ(quick.keys.keys, verdict.keys.keys);
      expect_sound(quick, truth, input, set, dependencies);
    }
  }
  // These minimums keep the test from passing on a poor mix: each form, sets whose written
  // dependencies mislead, inputs with names outside every schema and searches cut short must all
  // occur often enough.
  for (int form = 0; form < 4; ++form)
    EXPECT_GE(count[form], 300) << form;
  EXPECT_GE(unlike_written, 300);
  EXPECT_GE(outside_every, 3000);
  EXPECT_GE(cut_short, 1000);
}

// One exercise with its expected answer; the keys are listed in the order in which normal_form
// returns them.
struct Textbook {
  const char* what;
  L schema;
  std::vector<std::pair<L, L>> dependencies;
  std::vector<L> keys;
  NormalForm form;
};

TEST(NormalForm, TextbookExercises) {
  using enum NormalForm;
  // Two cases worked through: in "two overlapping keys", C reaches B but not A, so BCNF fails, yet
  // B is in the key AB and 3NF holds. In "a name that follows from nothing", the key is B and its
  // proper subset, the empty set, already reaches A, which is not prime, so only 1NF is left.
  const Textbook cases[] = {
      {"transitive through a non-key",
       {"A", "B", "C", "D"},
       {{{"A", "B"}, {"C"}}, {{"C"}, {"D"}}},
       {{"A", "B"}},
       second},
      {"partial dependency on the key",
       {"A", "B", "C", "D"},
       {{{"A", "B"}, {"C"}}, {{"B"}, {"D"}}},
       {{"A", "B"}},
       first},
      {"two overlapping keys",
       {"A", "B", "C"},
       {{{"A", "B"}, {"C"}}, {{"C"}, {"B"}}},
       {{"A", "B"}, {"A", "C"}},
       third},
      {"chain from a single key",
       {"A", "B", "C"},
       {{{"A"}, {"B"}}, {{"B"}, {"C"}}},
       {{"A"}},
       second},
      {"three keys, all names prime",
       {"A", "B", "C", "D", "E"},
       {{{"A"}, {"B"}}, {{"B", "C"}, {"E"}}, {{"E", "D"}, {"A"}}},
       {{"A", "C", "D"}, {"B", "C", "D"}, {"C", "D", "E"}},
       third},
      {"ten names, partial and transitive",
       {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
       {{{"A", "B"}, {"C"}},
        {{"A"}, {"D", "E"}},
        {{"B"}, {"F"}},
        {{"F"}, {"G", "H"}},
        {{"D"}, {"I", "J"}}},
       {{"A", "B"}},
       first},
      {"cycle of single names",
       {"A", "B", "C", "D"},
       {{{"A"}, {"B"}}, {{"B"}, {"C"}}, {{"C"}, {"D"}}, {{"D"}, {"A"}}},
       {{"A"}, {"B"}, {"C"}, {"D"}},
       boyce_codd},
      {"a key and a composite key",
       {"A", "B", "C", "D"},
       {{{"A"}, {"B", "C", "D"}}, {{"B", "C"}, {"A"}}},
       {{"A"}, {"B", "C"}},
       boyce_codd},
      {"student, course, teacher",
       {"Course", "Student", "Teacher"},
       {{{"Student", "Course"}, {"Teacher"}}, {{"Teacher"}, {"Course"}}},
       {{"Course", "Student"}, {"Student", "Teacher"}},
       third},
      {"no dependencies", {"A", "B", "C"}, {}, {{"A", "B", "C"}}, boyce_codd},
      {"a name that follows from nothing", {"A", "B"}, {{{}, {"A"}}}, {{"B"}}, first},
      {"a name outside bridges a transitive dependency",
       {"A", "B", "C"},
       {{{"A"}, {"B"}}, {{"B"}, {"X"}}, {{"X"}, {"C"}}},
       {{"A"}},
       second},
      {"a key only through a name outside",
       {"A", "B", "C"},
       {{{"A"}, {"X"}}, {{"X"}, {"B", "C"}}, {{"B"}, {"Y"}}, {{"Y", "C"}, {"A"}}},
       {{"A"}, {"B", "C"}},
       boyce_codd},
  };
  for (const Textbook& c : cases) {
    DependencySet dependencies;
    for (const auto& [lhs, rhs] : c.dependencies)
      dependencies.push_back({lhs, rhs, 0});
    const InternedInput input = intern({c.schema}, dependencies);
    const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
    ClosureComputer closure(index, input.attribute_count());
    WorkBudget budget;
    const FormVerdict verdict = normal_form(input.schemas[0], closure, budget);
    EXPECT_TRUE(verdict.decided) << c.what;
    EXPECT_EQ(verdict.form, c.form) << c.what;
    std::vector<NameSet> keys;
    for (const std::vector<AttributeId>& key : verdict.keys.keys)
      keys.push_back(names_of(input, key));
    std::vector<NameSet> expected;
    for (const L& key : c.keys)
      expected.emplace_back(key.begin(), key.end());
    // Compared as vectors, so the order of the keys counts as well as their content.
    EXPECT_EQ(keys, expected) << c.what;
    const NameSet set(c.schema.begin(), c.schema.end());
    const std::vector<NameDependency> names = as_name_sets(dependencies);
    // Checks the table itself, so that a wrong entry is not mistaken for a fault of normal_form.
    const FormsByDefinition truth = forms_by_definition(set, names);
    EXPECT_EQ(truth.form, c.form) << c.what;
    if (verdict.violation) {
      expect_breaks(*verdict.violation, next_up(verdict.form), input, set, names, truth.prime);
    }
  }
}

// A0 <-> B0, ..., An-1 <-> Bn-1 (2^n keys, every name prime; 3NF, not BCNF),
// and with `extra`, a name D that A0 alone reaches (not prime, a partial
// dependency: 1NF). Any budget must give a sound answer and keep to it; the
// default one decides these.
TEST(NormalForm, LargeAdversarialSetsKeepToTheBudget) {
  // With 2^20 to 2^30 keys the true answer is written down by hand rather than worked out from the
  // definition.
  for (int n : {20, 25, 30}) {
    for (bool extra : {false, true}) {
      Decomposition schemas(1);
      DependencySet dependencies;
      for (int i = 0; i < n; ++i) {
        const std::string number = std::to_string(i);
        const std::string a = 'A' + number, b = 'B' + number;
        schemas[0].insert(schemas[0].end(), {a, b});
        dependencies.push_back({{a}, {b}, 0});
        dependencies.push_back({{b}, {a}, 0});
      }
      // The prime names are copied before D joins the schema, which leaves D out as it should be.
      // The first member stays empty because expect_sound reads only prime and form.
      FormsByDefinition truth{{}, NameSet(schemas[0].begin(), schemas[0].end()), NormalForm::third};
      if (extra) {
        schemas[0].push_back("D");
        // A key holds one name of each pair, so A0 alone is a proper subset of a key and reaches
        // D, which breaks 2NF.
        dependencies.push_back({{"A0"}, {"D"}, 0});
        truth.form = NormalForm::first;
      }
      const InternedInput input = intern(schemas, dependencies);
      const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
      ClosureComputer closure(index, input.attribute_count());
      const NameSet set(schemas[0].begin(), schemas[0].end());
      const std::vector<NameDependency> names = as_name_sets(dependencies);
      for (std::uint64_t limit :
           {std::uint64_t{0}, std::uint64_t{2000}, std::uint64_t{50000}, kDefaultWorkBudget}) {
        WorkBudget budget{.limit = limit};
        const FormVerdict verdict = normal_form(input.schemas[0], closure, budget);
        EXPECT_LE(budget.used, limit + index.size() + 1);
        expect_sound(verdict, truth, input, set, names);
        if (limit == kDefaultWorkBudget) {
          EXPECT_TRUE(verdict.decided) << n << extra;
        }
        // With nothing to spend, the search must admit that the question is open.
        if (limit == 0) {
          EXPECT_FALSE(verdict.decided);
        }
      }
    }
  }
}

}  // namespace

}  // namespace fdpreserve::core
