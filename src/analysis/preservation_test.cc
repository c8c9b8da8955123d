#include "analysis/preservation.h"

#include "analysis/brute_force.h"
#include "analysis/preservation_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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

// Random inputs with every oddity the reader lets through: repeated names,
// the empty name, names that differ only in case or a trailing byte, empty
// sides, left-side names outside every sub-schema, dependencies with an empty
// left side, no sub-schema or just one. The fast search, the step-by-step
// test and the definition must agree on each.
TEST(IsDependencyPreserving, FastSearchAgreesWithStepByStepAndDefinition) {
  const L names = {"A", "B", "C", "D", "E", "", "a", "A ", "B\xE1"};
  std::mt19937 random(20261215);
  auto pick_list = [&](unsigned max_size, unsigned name_count) {
    L list(random() % (max_size + 1));
    for (Attribute& a : list)
      a = names[random() % name_count];
    return list;
  };
  int lost = 0;
  for (int round = 0; round < 20000; ++round) {
    unsigned name_count = 3 + random() % (names.size() - 2);
    Decomposition decomposition(random() % 5);
    for (AttributeList& schema : decomposition)
      schema = pick_list(4, name_count);
    DependencySet dependencies(random() % 6);
    for (FunctionalDependency& d : dependencies) {
      d = fd(pick_list(random() % 8 == 0 ? 0 : 3, name_count), pick_list(3, name_count));
    }
    bool expected = preserved_by_definition(decomposition, dependencies);
    lost += !expected;
    ASSERT_EQ(is_dependency_preserving(decomposition, dependencies), expected) << "round " << round;
    ASSERT_EQ(is_dependency_preserving_step_by_step(decomposition, dependencies), expected)
        << "round " << round;
  }
  // Both verdicts must be well represented for the comparison to mean much.
  EXPECT_GT(lost, 3000);
  EXPECT_LT(lost, 17000);
}

}  // namespace
