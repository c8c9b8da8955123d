#include "analysis/forms/bcnf_from_within.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/reference/brute_force.h"
#include "analysis/reference/forms_by_definition.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

// A proof is only ever given for a set in BCNF by definition, with the one
// key it names.
void expect_sound(const std::optional<KeyList>& proof, const FormsByDefinition& truth,
                  const InternedInput& input) {
  if (!proof) return;
  EXPECT_EQ(truth.form, NormalForm::boyce_codd);
  ASSERT_EQ(proof->keys.size(), 1U);
  EXPECT_TRUE(proof->complete);
  ASSERT_EQ(truth.keys.size(), 1U);
  EXPECT_EQ(names_of(input, proof->keys[0]), truth.keys[0]);
  EXPECT_EQ(proof->prime, proof->keys[0]);
}

struct Proofs {
  std::optional<KeyList> plain;
  std::optional<KeyList> shortcut;
};

Proofs prove(const InternedInput& input, std::span<const AttributeId> ids) {
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  ClosureComputer closure(index, input.attribute_count());
  ClosureShortcuts shortcuts(index, 40);
  Proofs run;
  WorkBudget budget;
  run.plain = bcnf_from_within(ids, closure, budget);
  WorkBudget shortcut_budget;
  run.shortcut = bcnf_from_within(ids, closure, shortcut_budget, &shortcuts);
  // The closure is left as it was found, with no names skipped.
  auto reached = [&](ClosureComputer& computer) {
    std::vector<AttributeId> names;
    computer.run(
        ids, [](std::uint32_t) {},
        [&](AttributeId a) {
          names.push_back(a);
          return true;
        });
    std::sort(names.begin(), names.end());
    return names;
  };
  ClosureComputer fresh(index, input.attribute_count());
  EXPECT_EQ(reached(closure), reached(fresh));
  return run;
}

std::vector<AttributeId> sorted_ids(const IdLists& lists, std::size_t s) {
  std::vector<AttributeId> ids(lists[s].begin(), lists[s].end());
  keep_distinct_sorted(ids);
  return ids;
}

// On random small inputs, whose dependencies reach in and out of every
// sub-schema: every proof, with the shortcuts or without, holds by
// definition, and the shortcuts never lose one.
TEST(BcnfFromWithin, ProvesOnlyWhatTheDefinitionSays) {
  std::mt19937 random(2718);
  int proofs = 0, shortcut_only = 0;
  for (int round = 0; round < 6000; ++round) {
    const SmallInput small = random_form_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const std::vector<NameDependency> dependencies = as_name_sets(small.dependencies);
    for (std::size_t s = 0; s < input.schemas.size(); ++s) {
      const std::vector<AttributeId> ids = sorted_ids(input.schemas, s);
      const FormsByDefinition truth = forms_by_definition(names_of(input, ids), dependencies);
      const Proofs run = prove(input, ids);
      expect_sound(run.plain, truth, input);
      expect_sound(run.shortcut, truth, input);
      if (run.plain) {
        EXPECT_TRUE(run.shortcut.has_value());
      }
      proofs += run.shortcut ? 1 : 0;
      shortcut_only += run.shortcut && !run.plain ? 1 : 0;
    }
  }
  EXPECT_GE(proofs, 500);
  EXPECT_GE(shortcut_only, 50);
}

// When every dependency lies within the set, the proof is given exactly for
// a set in BCNF with one key: that key holds every name that no dependency
// brings in.
TEST(BcnfFromWithin, DecidesSetsTouchedOnlyFromWithin) {
  std::mt19937 random(3141);
  int proven = 0, refused = 0;
  for (int round = 0; round < 4000; ++round) {
    SmallInput small = random_form_input(random);
    // One relation of every name the dependencies use, and more.
    NameSet all;
    for (const AttributeList& schema : small.decomposition)
      all.insert(schema.begin(), schema.end());
    for (const FunctionalDependency& d : small.dependencies) {
      all.insert(d.lhs.begin(), d.lhs.end());
      all.insert(d.rhs.begin(), d.rhs.end());
    }
    small.decomposition = {AttributeList(all.begin(), all.end())};
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const std::vector<AttributeId> ids = sorted_ids(input.schemas, 0);
    const FormsByDefinition truth = forms_by_definition(all, as_name_sets(small.dependencies));
    const bool one_key_bcnf = truth.form == NormalForm::boyce_codd && truth.keys.size() == 1;
    const Proofs run = prove(input, ids);
    EXPECT_EQ(run.plain.has_value(), one_key_bcnf);
    EXPECT_EQ(run.shortcut.has_value(), one_key_bcnf);
    expect_sound(run.plain, truth, input);
    expect_sound(run.shortcut, truth, input);
    proven += one_key_bcnf ? 1 : 0;
    refused += one_key_bcnf ? 0 : 1;
  }
  EXPECT_GE(proven, 200);
  EXPECT_GE(refused, 200);
}

// Pieces of a chain: the dependencies leave the set for names that never
// lead back, which the shortcuts set aside.
TEST(BcnfFromWithin, SetsAsideWhatCannotLeadBack) {
  struct Case {
    const char* what;
    Decomposition decomposition;
    DependencySet dependencies;
  };
  const Case cases[] = {
      {"a link of a chain", {{"B", "C"}}, {{{"B"}, {"C"}}, {{"C"}, {"D"}}, {{"D"}, {"E"}}}},
      {"two names into one outside",
       {{"A", "B", "C"}},
       {{{"A"}, {"B", "C"}}, {{"B", "C"}, {"D"}}, {{"D"}, {"E"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InternedInput input = intern(c.decomposition, c.dependencies);
    const std::vector<AttributeId> ids = sorted_ids(input.schemas, 0);
    const FormsByDefinition truth =
        forms_by_definition(names_of(input, ids), as_name_sets(c.dependencies));
    ASSERT_EQ(truth.form, NormalForm::boyce_codd);
    const Proofs run = prove(input, ids);
    ASSERT_TRUE(run.shortcut.has_value());
    expect_sound(run.shortcut, truth, input);
    expect_sound(run.plain, truth, input);
  }
}

}  // namespace

}  // namespace fdpreserve::core
