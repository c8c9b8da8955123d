/*
 * Checks the form searches against brute-force definitions on random small inputs. Each round
 * builds the reference truth and the mixed closure from the same interned input, compares the keys
 * of R, then each sub-schema's form, keys and violations, and reruns the 4NF step alone on a tiny
 * budget where the form is BCNF or higher. Counters kept over all rounds then demand that every
 * form and the cut-short case came up often enough for the agreement to mean something.
 */
#include "analysis/mvd/mixed_forms.h"

#include <gtest/gtest.h>

#include <random>

#include "analysis/reference/forms_by_definition.h"
#include "analysis/reference/mvd_by_definition.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

// The form by definition under every FD that follows, 4NF on top.
NormalForm form_by_definition(const MixedByDefinition& truth,
                              const std::vector<NameDependency>& implied, const NameSet& set,
                              std::vector<NameSet>& keys) {
  const FormsByDefinition forms = forms_by_definition(set, implied);
  keys = forms.keys;
  std::sort(keys.begin(), keys.end());
  if (forms.form != NormalForm::boyce_codd) return forms.form;
  // The forms above are judged by FDs alone, so BCNF is split here by the search for a multivalued
  // violation.
  return fourth_form_violation(truth, set) ? NormalForm::boyce_codd : NormalForm::fourth;
}

// W = Y ∩ set for some Y with x ->> Y, W neither empty nor all of set \ x.
bool breaks_fourth(const MixedByDefinition& truth, const NameSet& set, const NameSet& x,
                   const NameSet& w) {
  NameSet rest;
  for (const Attribute& a : set) {
    if (!x.count(a)) rest.insert(a);
  }
  // For set {A, B, C} and x {A}, rest is {B, C}: W {B} can break 4NF, while W {B, C} and the empty
  // W are trivial.
  if (w.empty() || w == rest || !std::includes(rest.begin(), rest.end(), w.begin(), w.end()))
    return false;
  // Names of x are left out, as adding them to Y does not change whether x ->> Y follows.
  std::vector<Attribute> outside;
  for (const Attribute& a : truth.universe) {
    if (!set.count(a) && !x.count(a)) outside.push_back(a);
  }
  // Tries each way to extend W outside set: two outside names give masks 0 to 3, mask 0 being Y =
  // W. The work doubles with each name, and the shift needs fewer than 32 of them.
  for (unsigned mask = 0; mask < (1u << outside.size()); ++mask) {
    NameSet y = w;
    for (std::size_t i = 0; i < outside.size(); ++i) {
      if (mask & (1u << i)) y.insert(outside[i]);
    }
    if (implies_by_truth(truth, x, y, true)) return true;
  }
  return false;
}

TEST(MixedForms, MatchDefinitionsOnSmallInputs) {
  std::mt19937 random(4444);
  int count[5] = {};
  int cut_short = 0;
  for (int round = 0; round < 700; ++round) {
    const MixedInput small = random_mixed_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies, small.multivalued);
    const MixedByDefinition truth = mixed_by_definition(input);
    const std::vector<NameDependency> implied = implied_fds(truth);
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    const DesignForms forms = analyse_mixed_forms(input.schemas, mixed);

    std::vector<AttributeId> relation = input.schemas.ids;
    keep_distinct_sorted(relation);
    std::vector<NameSet> keys_of_r;
    // Called for keys_of_r only; the form of R is not compared.
    form_by_definition(truth, implied, names_of(input, relation), keys_of_r);
    std::vector<NameSet> found;
    for (const auto& key : forms.keys_of_r.keys)
      found.push_back(names_of(input, key));
    std::sort(found.begin(), found.end());
    EXPECT_TRUE(forms.keys_of_r.complete);
    EXPECT_EQ(found, keys_of_r) << "round " << round;

    for (std::size_t s = 0; s < input.schemas.size(); ++s) {
      const NameSet set = names_of(input, input.schemas[s]);
      std::vector<NameSet> keys;
      const NormalForm form = form_by_definition(truth, implied, set, keys);
      ++count[static_cast<int>(form)];
      const FormVerdict& v = forms.forms[s];
      ASSERT_TRUE(v.decided) << "round " << round;
      ASSERT_EQ(v.form, form) << "round " << round << " schema " << s;
      std::vector<NameSet> verdict_keys;
      for (const auto& key : v.keys.keys)
        verdict_keys.push_back(names_of(input, key));
      std::sort(verdict_keys.begin(), verdict_keys.end());
      EXPECT_EQ(verdict_keys, keys) << "round " << round;
      EXPECT_EQ(v.multivalued_violation.has_value(), form == NormalForm::boyce_codd);
      if (v.multivalued_violation) {
        const NameSet x = names_of(input, v.multivalued_violation->lhs);
        // The left side must be the very one the definition finds; several right sides may do, so
        // that one is only checked to break 4NF.
        EXPECT_EQ(x, fourth_form_violation(truth, set)->first) << "round " << round;
        EXPECT_TRUE(breaks_fourth(truth, set, x, names_of(input, v.multivalued_violation->rhs)))
            << "round " << round;
      }
      if (v.violation) {
        // An FD that follows, whose left side is no superkey.
        const NameSet lhs = names_of(input, v.violation->lhs);
        const NameSet rhs{Attribute(input.name(v.violation->rhs))};
        EXPECT_TRUE(implies_by_truth(truth, lhs, rhs, false)) << "round " << round;
        const NameSet closed = closure_by_truth(truth, lhs);
        EXPECT_FALSE(std::includes(closed.begin(), closed.end(), set.begin(), set.end()));
      }

      // With a small budget: what is decided is right.
      const std::vector<AttributeId> ids(input.schemas[s].begin(), input.schemas[s].end());
      FormVerdict partial = forms.forms[s];
      // Puts the verdict back to a decided BCNF with its keys, the state in which add_fourth_form
      // does its search; the comparison relies on 4NF coming after BCNF in the enum.
      if (form >= NormalForm::boyce_codd) {
        partial.form = NormalForm::boyce_codd;
        partial.multivalued_violation.reset();
        // Limits run from 0 to 11, so that some searches end early and others can finish.
        WorkBudget small_budget{.limit = random() % 12};
        add_fourth_form(ids, mixed, small_budget, partial);
        cut_short += partial.decided ? 0 : 1;
        if (partial.decided) {
          EXPECT_EQ(partial.form, form);
        } else {
          EXPECT_EQ(partial.form, NormalForm::boyce_codd);
        }
      }
    }
  }
  // 2NF and 3NF need FDs of a kind that few draws of four make.
  const int least[5] = {25, 8, 8, 25, 25};
  for (int form = 0; form < 5; ++form)
    EXPECT_GE(count[form], least[form]) << form;
  EXPECT_GE(cut_short, 10);
}

}  // namespace

}  // namespace fdpreserve::core
