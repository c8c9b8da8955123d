/*
 * Tests the proposals against slow reference code that works on sets of names and follows the
 * definitions literally. Random inputs go through the cover check, then through
 * check_by_definition, whose findings are kept in a Checked and compared with what
 * analyse_decomposition reports for the same sub-schemas. A table of small cases pins exact covers
 * and syntheses, and a last test calls the BCNF decomposition directly, without a cover or a
 * budget. The helpers report through gtest expectations, so the scoped traces in the tests
 * identify the failing round or case.
 */
#include "analysis/proposal/proposal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "analysis/analysis.h"
#include "analysis/proposal/bcnf_decomposition.h"
#include "analysis/reference/brute_force.h"
#include "analysis/reference/forms_by_definition.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

using L = AttributeList;

FunctionalDependency fd(L lhs, L rhs) {
  return FunctionalDependency{lhs, rhs, 0};
}

// Both sets iterate in the same order, as set_intersection requires, and its output arrives in
// that order too, so the end of the result is the right insertion hint.
NameSet restricted(const NameSet& names, const NameSet& to) {
  NameSet kept;
  std::set_intersection(names.begin(), names.end(), to.begin(), to.end(),
                        std::inserter(kept, kept.end()));
  return kept;
}

std::vector<NameDependency> cover_as_names(const InternedInput& input, const MinimalCover& cover) {
  std::vector<NameDependency> named;
  for (std::size_t d = 0; d < cover.dependencies.size(); ++d) {
    named.push_back(
        {names_of(input, cover.dependencies.lhs[d]), names_of(input, cover.dependencies.rhs[d])});
  }
  return named;
}

// Every subset of `set`, as a name set, for sets of up to 12 names.
std::vector<NameSet> subsets_of(const NameSet& set) {
  std::vector<Attribute> names(set.begin(), set.end());
  std::vector<NameSet> all;
  // Bit i of the mask stands for names[i]: with A, B, C, mask 5 (binary 101) gives {A, C}. Mask 0
  // gives the empty set, so closures of an empty left side are covered too. The count doubles with
  // each name, which is why the sets must stay small.
  for (std::size_t mask = 0; mask < (std::size_t{1} << names.size()); ++mask) {
    NameSet subset;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (mask >> i & 1) subset.insert(names[i]);
    }
    all.push_back(std::move(subset));
  }
  return all;
}

// The cover by its definition: each member holds, single right side, no
// extraneous left-side name, no redundant member, and (when complete) the
// same closures within R as the input's dependencies.
void expect_minimal_cover(const InternedInput& input, const Proposal& proposal,
                          const std::vector<NameDependency>& dependencies) {
  const NameSet relation = names_of(input, proposal.relation);
  const std::vector<NameDependency> cover = cover_as_names(input, proposal.cover);
  for (std::size_t d = 0; d < cover.size(); ++d) {
    // An assertion rather than an expectation, because the next line dereferences the first
    // element and needs the function to return if there is none.
    ASSERT_EQ(cover[d].rhs.size(), 1U);
    const Attribute& a = *cover[d].rhs.begin();
    EXPECT_TRUE(relation.count(a));
    EXPECT_FALSE(cover[d].lhs.count(a));
    EXPECT_TRUE(
        std::includes(relation.begin(), relation.end(), cover[d].lhs.begin(), cover[d].lhs.end()));
    // Measured under the input's dependencies, so this also has to pass for a cover that was cut
    // short.
    EXPECT_TRUE(closure_by_fixpoint(cover[d].lhs, dependencies).count(a)) << "does not hold";
    for (const Attribute& name : cover[d].lhs) {
      NameSet less = cover[d].lhs;
      less.erase(name);
      // Measured under the cover itself: for A,B->C next to A->B, the closure of {A} gains B and
      // then C, so B is reported as extraneous.
      EXPECT_FALSE(closure_by_fixpoint(less, cover).count(a)) << "extraneous " << name;
    }
    std::vector<NameDependency> others = cover;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(d));
    // The member is left out before its own left side is closed; if its right side is still
    // reached, the others imply it. With A->B, B->C and A->C, the last is caught this way.
    EXPECT_FALSE(closure_by_fixpoint(cover[d].lhs, others).count(a)) << "redundant";
  }
  // A cut cover may imply less than the input does, so equality of closures is asked of complete
  // ones only.
  if (!proposal.cover.complete) return;
  for (const NameSet& x : subsets_of(relation)) {
    // Closures can pass through names outside R, and only the input's dependencies may name those,
    // so both sides are cut down to R before they are compared.
    EXPECT_EQ(restricted(closure_by_fixpoint(x, cover), relation),
              restricted(closure_by_fixpoint(x, dependencies), relation));
  }
}

// The defaults are starting points for check_by_definition: preservation holds until a
// counterexample turns up, and lowest can only go down from boyce_codd through std::min.
struct Checked {
  bool lossless = false;
  bool preserves_dependencies_on_r = true;
  NormalForm lowest = NormalForm::boyce_codd;
};

// The proposal by the definitions: the literal chase, preservation of every
// dependency within R through the projections, each sub-schema's form; and
// the sub-schemas cover R, none inside another.
Checked check_by_definition(const InternedInput& input, const Proposal& proposal,
                            const DependencySet& dependencies) {
  Checked checked;
  const std::vector<NameDependency> named = as_name_sets(dependencies);
  const NameSet relation = names_of(input, proposal.relation);
  Decomposition decomposition;
  NameSet covered;
  for (std::size_t s = 0; s < proposal.schemas.size(); ++s) {
    const NameSet schema = names_of(input, proposal.schemas[s]);
    decomposition.emplace_back(schema.begin(), schema.end());
    covered.insert(schema.begin(), schema.end());
    checked.lowest = std::min(checked.lowest, forms_by_definition(schema, named).form);
    for (std::size_t t = 0; t < proposal.schemas.size(); ++t) {
      const NameSet other = names_of(input, proposal.schemas[t]);
      // The pair is tested in both orders over the two loops, so two equal sub-schemas fail as
      // well as a strictly smaller one.
      EXPECT_FALSE(t != s &&
                   std::includes(other.begin(), other.end(), schema.begin(), schema.end()));
    }
  }
  EXPECT_EQ(covered, relation);
  checked.lossless = lossless_by_definition(decomposition, dependencies);
  const std::vector<NameDependency> projected = projections(decomposition, named);
  for (const NameDependency& d : named) {
    // A dependency that names anything outside R cannot lie in a sub-schema, so it is left out
    // here; expect_tool_checks does count it.
    bool within = std::includes(relation.begin(), relation.end(), d.lhs.begin(), d.lhs.end()) &&
                  std::includes(relation.begin(), relation.end(), d.rhs.begin(), d.rhs.end());
    if (!within) continue;
    // The left side is closed under the projected dependencies only. A dependency spread over
    // several sub-schemas can still pass: A->C is reached through A->B in one and B->C in another.
    const NameSet reached = closure_by_fixpoint(d.lhs, projected);
    if (!std::includes(reached.begin(), reached.end(), d.rhs.begin(), d.rhs.end())) {
      checked.preserves_dependencies_on_r = false;
    }
  }
  return checked;
}

// Takes the input by value, so the caller's copy keeps its own sub-schemas and can be used for the
// next goal.
InternedInput with_proposal(InternedInput input, const Proposal& proposal) {
  input.schemas = proposal.schemas;
  return input;
}

// Whether the tool's own tests agree: and the lost dependencies are exactly
// those the definition says are not preserved.
void expect_tool_checks(const InternedInput& input, const Proposal& proposal,
                        const Checked& checked) {
  const InternedInput proposed = with_proposal(input, proposal);
  const Analysis analysis = analyse_decomposition(proposed, DerivedSteps::none);
  // A chase without an answer is read as not lossless here.
  EXPECT_EQ(analysis.lossless.chase.lossless.value_or(false), checked.lossless);
  if (analysis.forms.lowest_decided) {
    EXPECT_EQ(analysis.forms.lowest, checked.lowest);
  }
  Decomposition decomposition;
  DependencySet dependencies;
  // The reference side is rebuilt from the same proposed input, and the loop below pairs the two
  // by position: entry d of the analysis must be about dependency d.
  to_model(proposed, decomposition, dependencies);
  const std::vector<NameDependency> named = as_name_sets(dependencies);
  const std::vector<NameDependency> projected = projections(decomposition, named);
  for (std::size_t d = 0; d < dependencies.size(); ++d) {
    // All dependencies of the input take part, even those naming names outside R. If B is outside
    // R, A->B has to come out as lost.
    bool lost = analysis.preservation.dependencies[d].status == DependencyStatus::lost;
    const NameSet reached = closure_by_fixpoint(named[d].lhs, projected);
    EXPECT_EQ(lost, !std::includes(reached.begin(), reached.end(), named[d].rhs.begin(),
                                   named[d].rhs.end()))
        << d;
  }
}

TEST(Proposal, AgreesWithTheDefinitionsOnRandomInputs) {
  // The fixed seed repeats the same inputs from run to run, which the minimum counts at the end
  // depend on.
  std::mt19937 random(20261215);
  int cut_covers = 0;
  int keys_added = 0;
  int bcnf_losing = 0;
  for (int round = 0; round < 1500; ++round) {
    SmallInput small = round % 3 == 0 ? random_small_input(random) : random_form_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const std::vector<NameDependency> named = as_name_sets(small.dependencies);
    // Small budgets now and then: the cover may be cut and the BCNF parts
    // found by the search of polynomial work.
    std::uint64_t budget = round % 7 == 0 ? round % 5 : kDefaultWorkBudget;
    SCOPED_TRACE(testing::Message() << "round " << round << " budget " << budget);
    for (NormalForm goal : {NormalForm::third, NormalForm::boyce_codd}) {
      const Proposal proposal = propose_design(input, goal, budget);
      const Proposal again = propose_design(input, goal, budget);
      EXPECT_EQ(proposal.schemas, again.schemas);
      EXPECT_EQ(proposal.cover.dependencies.lhs, again.cover.dependencies.lhs);
      EXPECT_EQ(proposal.cover.dependencies.rhs, again.cover.dependencies.rhs);
      // The cover is built before the goal is looked at, so checking it for one goal is enough.
      if (goal == NormalForm::third) expect_minimal_cover(input, proposal, named);
      if (proposal.relation.empty()) {
        EXPECT_EQ(proposal.schemas.size(), 0U);
        continue;
      }
      const Checked checked = check_by_definition(input, proposal, small.dependencies);
      if (goal == NormalForm::third) {
        // A cover cut short promises nothing: a key holds all of R only
        // through the dependencies it misses.
        cut_covers += proposal.cover.complete ? 0 : 1;
        keys_added += proposal.key_added ? 1 : 0;
        if (proposal.cover.complete) {
          EXPECT_TRUE(checked.lossless);
          EXPECT_TRUE(checked.preserves_dependencies_on_r);
          EXPECT_GE(checked.lowest, NormalForm::third);
        }
      } else {
        // Unlike the synthesis, this is expected under the tiny budgets too, whether or not the
        // cover is complete.
        EXPECT_TRUE(checked.lossless);
        EXPECT_EQ(checked.lowest, NormalForm::boyce_codd);
        bcnf_losing += checked.preserves_dependencies_on_r ? 0 : 1;
      }
      expect_tool_checks(input, proposal, checked);
    }
  }
  // The inputs reach the cases that matter.
  EXPECT_GT(cut_covers, 0);
  EXPECT_GT(keys_added, 100);
  EXPECT_GT(bcnf_losing, 50);
  std::printf("cut covers %d, keys added %d, BCNF losing a dependency %d\n", cut_covers, keys_added,
              bcnf_losing);
}

// "A,B->C; ..." in cover order.
std::string cover_text(const InternedInput& input, const MinimalCover& cover) {
  std::string text;
  for (std::size_t d = 0; d < cover.dependencies.size(); ++d) {
    if (d > 0) text += "; ";
    for (std::size_t i = 0; i < cover.dependencies.lhs[d].size(); ++i) {
      if (i > 0) text += ',';
      text += input.name(cover.dependencies.lhs[d][i]);
    }
    text += "->";
    // Reads just the first right-side name, which relies on cover members having a single one. An
    // empty left side prints as "->A".
    text += input.name(cover.dependencies.rhs[d][0]);
  }
  return text;
}

TEST(Proposal, TextbookExercises) {
  struct Case {
    const char* what;
    Decomposition schemas;
    DependencySet dependencies;
    const char* cover;
    Decomposition third_normal_form;
    int bcnf_lost;  // -1: depends on which violation is split on first
  };
  // In the chain case R is A, B, C, D. The cover gives {A, B} and {B, C}, but nothing brings in A
  // or D, so neither is a superkey and the key {A, D} follows. In the zip case, splitting on Z->C
  // leaves {C, Z} and {S, Z}, which loses S,C->Z: one lost. With B outside R, A->B and B->C
  // combine into A->C, yet both originals name B and count as lost: two.
  const Case cases[] = {
      {"course, teacher, hour, room, student, grade",
       {{"C", "T", "H", "R", "S", "G"}},
       {fd({"C"}, {"T"}), fd({"H", "R"}, {"C"}), fd({"H", "T"}, {"R"}), fd({"C", "S"}, {"G"}),
        fd({"H", "S"}, {"R"})},
       "C->T; C,S->G; H,R->C; H,S->R; H,T->R",
       {{"C", "T"}, {"C", "G", "S"}, {"C", "H", "R"}, {"H", "R", "S"}, {"H", "R", "T"}},
       -1},
      {"street, city, zip: 3NF but not BCNF",
       {{"S", "C", "Z"}},
       {fd({"S", "C"}, {"Z"}), fd({"Z"}, {"C"})},
       "C,S->Z; Z->C",
       {{"C", "S", "Z"}},
       1},
      {"a chain and a name no dependency names: the key is added",
       {{"A", "B"}, {"C", "D"}},
       {fd({"A"}, {"B"}), fd({"B"}, {"C"})},
       "A->B; B->C",
       {{"A", "B"}, {"B", "C"}, {"A", "D"}},
       0},
      {"redundant dependencies and a merged right side",
       {{"A", "B", "C"}},
       {fd({"A"}, {"B", "C"}), fd({"B"}, {"C"}), fd({"A"}, {"B"}), fd({"A", "B"}, {"C"})},
       "A->B; B->C",
       {{"A", "B"}, {"B", "C"}},
       0},
      {"an extraneous left-side name",
       {{"A", "B", "C"}},
       {fd({"A", "B"}, {"C"}), fd({"A"}, {"B"})},
       "A->B; A->C",
       {{"A", "B", "C"}},
       0},
      {"a dependency through a name outside R",
       {{"A", "C"}},
       {fd({"A"}, {"B"}), fd({"B"}, {"C"})},
       "A->C",
       {{"A", "C"}},
       2},
      {"a left side that only names outside R make",
       {{"A", "D"}, {"C"}},
       {fd({"A"}, {"B"}), fd({"B", "C"}, {"D"})},
       "A,C->D",
       {{"A", "C", "D"}},
       2},
      {"an empty left side", {{"A", "B"}}, {fd({}, {"A"})}, "->A", {{"A"}, {"B"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InternedInput input = intern(c.schemas, c.dependencies);
    const Proposal synthesis = propose_design(input, NormalForm::third);
    EXPECT_EQ(cover_text(input, synthesis.cover), c.cover);
    Decomposition schemas;
    for (std::size_t s = 0; s < synthesis.schemas.size(); ++s) {
      AttributeList names;
      for (AttributeId a : synthesis.schemas[s])
        names.emplace_back(input.name(a));
      schemas.push_back(names);
    }
    Decomposition expected = c.third_normal_form;
    // The synthesis lists names by id, so matching an alphabetical expectation relies on ids
    // following the order of the names. The order of the sub-schemas is compared too.
    for (AttributeList& names : expected)
      std::sort(names.begin(), names.end());
    EXPECT_EQ(schemas, expected);

    const Proposal bcnf = propose_design(input, NormalForm::boyce_codd);
    const Checked checked = check_by_definition(input, bcnf, c.dependencies);
    EXPECT_TRUE(checked.lossless);
    EXPECT_EQ(checked.lowest, NormalForm::boyce_codd);
    const Analysis analysis = analyse_decomposition(with_proposal(input, bcnf), DerivedSteps::none);
    int lost = 0;
    for (const DependencyExplanation& e : analysis.preservation.dependencies)
      lost += e.status == DependencyStatus::lost ? 1 : 0;
    // A negative count skips the comparison; the lossless and normal-form expectations above still
    // apply to that case.
    if (c.bcnf_lost >= 0) {
      EXPECT_EQ(lost, c.bcnf_lost);
    }
  }
}

// With no cover members to split on and no budget for the normal-form
// search, the parts are found by the search of polynomial work; here every
// pair A, B with A in cl(R \ {A, B}) has B there too, so it has to take
// names out one at a time.
TEST(Proposal, BcnfWithoutTheNormalFormSearch) {
  const Decomposition schemas = {{"A", "B", "C", "D"}};
  const DependencySet dependencies = {fd({"A"}, {"B"}), fd({"B", "D"}, {"C"}),
                                      fd({"C", "D"}, {"A"}), fd({"B", "C"}, {"D"})};
  const InternedInput input = intern(schemas, dependencies);
  Proposal proposal;
  proposal.goal = NormalForm::boyce_codd;
  // The four names have ids 0 to 3. The proposal is filled in by hand because propose_design would
  // pass its own cover to the decomposition.
  proposal.relation = {0, 1, 2, 3};
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  ClosureComputer closure(index, input.attribute_count());
  proposal.schemas = decompose_into_bcnf({}, proposal.relation, closure, 0);
  // The closure of {A} is just {A, B}, so A->B breaks BCNF in R and a single part would be wrong.
  EXPECT_GT(proposal.schemas.size(), 1U);
  const Checked checked = check_by_definition(input, proposal, dependencies);
  EXPECT_TRUE(checked.lossless);
  EXPECT_EQ(checked.lowest, NormalForm::boyce_codd);
}

}  // namespace

}  // namespace fdpreserve::core
