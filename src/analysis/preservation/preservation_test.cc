/*
 * Compares the verdict of is_dependency_preserving with known answers and with slower ways to get
 * it. The table gives each input to the fast search and to the step-by-step test; the random test
 * also works out the verdict from the definition and takes that as the expected one. Inputs are
 * given as names, so the fast search is entered through the overload that interns them.
 */
#include "analysis/preservation/preservation.h"

#include "analysis/reference/brute_force.h"
#include "analysis/reference/preservation_reference.h"
#include "analysis/reference/random_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace fdpreserve::core {

namespace {

using L = AttributeList;

FunctionalDependency fd(L lhs, L rhs) {
  return FunctionalDependency{lhs, rhs, 0};
}

TEST(IsDependencyPreserving, Cases) {
  struct Case {
    const char* name;
    Decomposition decomposition;
    DependencySet dependencies;
    bool expected;
  };
  // In the second case E -> A crosses sub-schemas. The closure of E is {A, B, E}, so E gains B
  // within {B, E}; B then gains A within {A, B}, because B determines E and E determines A.
  const Case cases[] = {
      {"no dependencies", {{"A"}, {"B"}}, {}, true},
      {"preserved only across sub-schemas, over several passes",
       {{"A", "B"}, {"B", "E"}},
       {fd({"A"}, {"B"}), fd({"B"}, {"E"}), fd({"E"}, {"A"})},
       true},
      {"lost", {{"A", "B"}, {"A", "E"}}, {fd({"B"}, {"E"})}, false},
      {"one sub-schema holding everything",
       {{"A", "B", "C"}},
       {fd({"A"}, {"B"}), fd({"B"}, {"C"})},
       true},
      {"right side within left side", {{"C"}}, {fd({"A", "B"}, {"A"})}, true},
      {"repeated right-side name", {{"A", "B"}}, {fd({"A"}, {"B", "B"})}, true},
      {"left side out of order", {{"A", "B", "E"}}, {fd({"B", "A"}, {"E"})}, true},
      {"an earlier lost dependency decides",
       {{"A", "B"}, {"A", "E"}},
       {fd({"B"}, {"E"}), fd({"A"}, {"B"})},
       false},
      {"left-side attribute outside every sub-schema",
       {{"A", "B"}},
       {fd({"A", "C"}, {"B"})},
       false},
      {"no sub-schemas, trivial dependency", {}, {fd({"A", "B"}, {"B"})}, true},
      {"no sub-schemas, non-trivial dependency", {}, {fd({"A"}, {"B"})}, false},
      {"no sub-schemas, no dependencies", {}, {}, true},
      {"empty sides", {{}}, {fd({}, {})}, true},
      {"empty left side, right side in a sub-schema", {{"A"}}, {fd({}, {"A"})}, true},
      {"empty names are names", {{"", "A"}}, {fd({""}, {"A"})}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_dependency_preserving(c.decomposition, c.dependencies), c.expected) << c.name;
    EXPECT_EQ(is_dependency_preserving_step_by_step(c.decomposition, c.dependencies), c.expected)
        << c.name;
  }
}

// Random inputs with every oddity the reader lets through: the fast search,
// the step-by-step test and the definition must agree on each.
TEST(IsDependencyPreserving, FastSearchAgreesWithStepByStepAndDefinition) {
  std::mt19937 random(20261215);
  int lost = 0;
  for (int round = 0; round < 20000; ++round) {
    const auto [decomposition, dependencies] = random_small_input(random);
    bool expected = preserved_by_definition(decomposition, dependencies);
    // The negated verdict adds 1 for an input that is not preserving and 0 otherwise.
    lost += !expected;
    // Stops at the first disagreement; with the fixed seed, the round number is enough to find the
    // input again.
    ASSERT_EQ(is_dependency_preserving(decomposition, dependencies), expected) << "round " << round;
    ASSERT_EQ(is_dependency_preserving_step_by_step(decomposition, dependencies), expected)
        << "round " << round;
  }
  // Both verdicts must be well represented for the comparison to mean much.
  EXPECT_GT(lost, 3000);
  // Of 20000 rounds, fewer than 17000 lost ones leave more than 3000 preserved ones, the same
  // floor as for the lost ones.
  EXPECT_LT(lost, 17000);
}

}  // namespace

}  // namespace fdpreserve::core
