#include "analysis/mvd/fourth_normal_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "analysis/reference/mvd_by_definition.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

// Whether X and W break 4NF in `set` by definition: X within it and no
// superkey, W = Y ∩ set for some Y with X ->> Y, neither empty nor all of
// set \ X.
bool breaks_fourth(const MixedByDefinition& truth, const NameSet& set, const NameSet& x,
                   const NameSet& w) {
  const NameSet closed = closure_by_truth(truth, x);
  if (!std::includes(set.begin(), set.end(), x.begin(), x.end()) ||
      std::includes(closed.begin(), closed.end(), set.begin(), set.end()))
    return false;
  NameSet rest;
  for (const Attribute& a : set) {
    if (!x.count(a)) rest.insert(a);
  }
  if (w.empty() || w == rest || !std::includes(rest.begin(), rest.end(), w.begin(), w.end()))
    return false;
  std::vector<Attribute> outside;
  for (const Attribute& a : truth.universe) {
    if (!set.count(a) && !x.count(a)) outside.push_back(a);
  }
  for (unsigned mask = 0; mask < (1U << outside.size()); ++mask) {
    NameSet y = w;
    for (std::size_t i = 0; i < outside.size(); ++i) {
      if ((mask & (1U << i)) != 0) y.insert(outside[i]);
    }
    if (implies_by_truth(truth, x, y, true)) return true;
  }
  return false;
}

// Every subset of the names with two or more, in BCNF or not, searched with
// every key known (through the largest sets that hold none), with some
// keys, and with none: the answer is the definition's, the witness breaks
// 4NF and, with the budget ample, is the definition's first X.
TEST(FourthNormalForm, EverySearchMatchesTheDefinition) {
  std::mt19937 random(2808);
  int violated = 0;
  int in_fourth = 0;
  int sets_in_bcnf = 0;
  for (int round = 0; round < 250; ++round) {
    const MixedInput small = random_mixed_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies, small.multivalued);
    const MixedByDefinition truth = mixed_by_definition(input);
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    const auto n = static_cast<AttributeId>(input.attribute_count());
    for (unsigned mask = 0; mask < (1U << n); ++mask) {
      std::vector<AttributeId> set;
      for (AttributeId a = 0; a < n; ++a) {
        if ((mask & (1U << a)) != 0) set.push_back(a);
      }
      if (set.size() < 2) continue;
      const NameSet names = names_of(input, set);
      const auto expected = fourth_form_violation(truth, names);
      (expected ? violated : in_fourth) += 1;
      WorkBudget key_budget;
      const KeyList keys = all_keys(set, mixed.closure(), key_budget);
      ASSERT_TRUE(keys.complete);
      WorkBudget form_budget;
      const bool in_bcnf =
          normal_form(set, mixed.closure(), form_budget).form >= NormalForm::boyce_codd;
      sets_in_bcnf += in_bcnf ? 1 : 0;
      KeyList some = keys;
      some.complete = false;
      some.keys.resize(keys.keys.size() / 2);
      const KeyList searches[] = {keys, some, KeyList{}};
      for (const KeyList& known : searches) {
        for (const bool bcnf_known : {false, in_bcnf}) {
          WorkBudget budget;
          MultivaluedViolation violation;
          const Search search =
              fourth_form_violation(set, known, bcnf_known, mixed, budget, violation);
          ASSERT_NE(search, Search::spent);
          ASSERT_EQ(search == Search::found, expected.has_value())
              << "round " << round << " set " << mask << " keys " << known.keys.size();
          if (search != Search::found) continue;
          const NameSet x = names_of(input, violation.lhs);
          EXPECT_EQ(x, expected->first) << "round " << round << " set " << mask;
          EXPECT_TRUE(breaks_fourth(truth, names, x, names_of(input, violation.rhs)))
              << "round " << round << " set " << mask;
        }
      }
    }
  }
  EXPECT_GE(violated, 500);
  EXPECT_GE(in_fourth, 500);
  EXPECT_GE(sets_in_bcnf, 300);
}

}  // namespace

}  // namespace fdpreserve::core
