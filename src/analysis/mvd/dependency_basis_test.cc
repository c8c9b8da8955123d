/*
 * Checks bases, closures and implication under functional and multivalued dependencies against
 * answers worked out by truth assignments. One test draws random inputs and sets and counts how
 * often the interesting cases arise; the other runs a fixed table of small inferences. Both build
 * the reduced index first and then a MixedClosure on it, which keeps a reference to that index, so
 * the index must stay alive as long.
 */
#include "analysis/mvd/dependency_basis.h"

#include <gtest/gtest.h>

#include <random>

#include "analysis/mvd/implication.h"
#include "analysis/reference/mvd_by_definition.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

// Takes each id with a chance of about one in three, so the result ascends and is sometimes empty:
// for four names, about one time in five.
std::vector<AttributeId> random_subset(std::mt19937& random, std::size_t count) {
  std::vector<AttributeId> ids;
  for (AttributeId a = 0; a < count; ++a) {
    if (random() % 3 == 0) ids.push_back(a);
  }
  return ids;
}

// The basis, the closure and implication of random dependencies, on random
// inputs, against truth assignments.
TEST(DependencyBasis, MatchesTruthAssignmentsOnSmallInputs) {
  // The fixed seed makes the round number in a failure message enough to find the same input
  // again.
  std::mt19937 random(2804);
  int split = 0, coalesced = 0, implied = 0;
  for (int round = 0; round < 1500; ++round) {
    const MixedInput small = random_mixed_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies, small.multivalued);
    const MixedByDefinition truth = mixed_by_definition(input);
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    // Indexes every functional dependency as given and leaves the multivalued ones out, so `plain`
    // computes closures under the functional ones alone.
    const DependencyIndex fds_alone(input.lhs, input.rhs, input.attribute_count());
    ClosureComputer plain(fds_alone, input.attribute_count());
    // One MixedClosure serves all six draws, so a run that left state behind for the next would
    // show up as a mismatch.
    for (int k = 0; k < 6; ++k) {
      const std::vector<AttributeId> x = random_subset(random, input.attribute_count());
      const NameSet x_names = names_of(input, x);
      const std::vector<NameSet> expected = basis_by_enumeration(truth, x_names);
      const std::vector<std::vector<AttributeId>> blocks = dependency_basis(mixed, x);
      std::vector<NameSet> got;
      for (const auto& block : blocks)
        got.push_back(names_of(input, block));
      // Both sides are sorted, so the blocks are compared as a set and their order is not tested.
      std::sort(got.begin(), got.end());
      std::vector<NameSet> want = expected;
      std::sort(want.begin(), want.end());
      ASSERT_EQ(got, want) << "round " << round;
      split += blocks.size() > 2 ? 1 : 0;

      const NameSet closed = names_of(input, mixed_closure(mixed, x));
      ASSERT_EQ(closed, closure_by_truth(truth, x_names)) << "round " << round;
      plain.run(
          x, [](std::uint32_t) {}, [](AttributeId) { return true; });
      std::size_t by_fds = 0;
      for (AttributeId a = 0; a < input.attribute_count(); ++a)
        by_fds += plain.holds(a) ? 1 : 0;
      // The closure under both kinds contains the one under functional dependencies alone, so a
      // larger size means that a multivalued dependency helped to derive a name.
      coalesced += closed.size() > by_fds ? 1 : 0;

      const std::vector<AttributeId> y = random_subset(random, input.attribute_count());
      const NameSet y_names = names_of(input, y);
      const bool fd = implies_functional(mixed, x, y);
      // The last argument of implies_by_truth picks the kind of dependency: false for functional,
      // true for multivalued.
      EXPECT_EQ(fd, implies_by_truth(truth, x_names, y_names, false)) << "round " << round;
      const bool mvd = implies_multivalued(mixed, x, y);
      EXPECT_EQ(mvd, implies_by_truth(truth, x_names, y_names, true)) << "round " << round;
      implied += mvd ? 1 : 0;
    }
  }
  // Enough of each kind of case for the comparison to mean something.
  EXPECT_GE(split, 1000);
  // Of the 9000 draws, these are the ones where the closure needs both kinds of dependency, hence
  // the lower bound.
  EXPECT_GE(coalesced, 150);
  EXPECT_GE(implied, 1500);
}

// The rules of inference at work, each on the least input that needs it.
TEST(DependencyBasis, RulesOfInference) {
  struct Case {
    const char* what;
    DependencySet fds;
    MultivaluedSet mvds;
    AttributeList x;
    AttributeList y;
    bool functional;
  };
  // In the first case A ->> B and C -> B, with C outside {B}, give A -> B, which neither gives
  // alone. The last does the same from the empty set, which also tries an empty start.
  const Case cases[] = {
      {"coalescence", {{{"C"}, {"B"}, 0}}, {{{"A"}, {"B"}}}, {"A"}, {"B"}, true},
      {"complementation", {}, {{{"A"}, {"B"}}}, {"A"}, {"C", "D"}, false},
      {"transitivity", {}, {{{"A"}, {"B"}}, {{"B"}, {"C"}}}, {"A"}, {"C"}, false},
      {"an FD gives an MVD", {{{"A"}, {"B"}, 0}}, {}, {"A"}, {"B"}, false},
      {"through an empty left side", {{{"D"}, {"A"}, 0}}, {{{}, {"A"}}}, {}, {"A"}, true},
  };
  for (const Case& c : cases) {
    // The single sub-schema fixes the names at A to D even where the dependencies mention fewer.
    // Complementation relies on it: the rest of A ->> B is {C, D} only among these four.
    const InternedInput input = intern({{"A", "B", "C", "D"}}, c.fds, c.mvds);
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    const MixedByDefinition truth = mixed_by_definition(input);
    std::vector<AttributeId> x, y;
    for (AttributeId a = 0; a < input.attribute_count(); ++a) {
      if (std::find(c.x.begin(), c.x.end(), input.name(a)) != c.x.end()) x.push_back(a);
      if (std::find(c.y.begin(), c.y.end(), input.name(a)) != c.y.end()) y.push_back(a);
    }
    // The table entry itself is checked first, so a wrong expectation is not mistaken for a fault
    // of the engine.
    ASSERT_TRUE(implies_by_truth(truth, names_of(input, x), names_of(input, y), !c.functional))
        << c.what;
    EXPECT_TRUE(c.functional ? implies_functional(mixed, x, y) : implies_multivalued(mixed, x, y))
        << c.what;
  }
}

}  // namespace

}  // namespace fdpreserve::core
