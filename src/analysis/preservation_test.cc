#include "analysis/preservation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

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
  }
}

// The definition itself: project the dependencies onto every sub-schema
// (X -> X+ ∩ R for every subset X of R) and ask whether the union of the
// projections implies every dependency. Exponential, for small inputs only.
using Set = std::set<Attribute>;

Set closure_by_fixpoint(Set reached, const std::vector<std::pair<Set, Set>>& dependencies) {
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [lhs, rhs] : dependencies) {
      if (!std::includes(reached.begin(), reached.end(), lhs.begin(), lhs.end())) continue;
      for (const Attribute& a : rhs)
        grew |= reached.insert(a).second;
    }
  }
  return reached;
}

bool preserved_by_definition(const Decomposition& decomposition,
                             const DependencySet& dependencies) {
  std::vector<std::pair<Set, Set>> f;
  for (const FunctionalDependency& d : dependencies) {
    f.emplace_back(Set(d.lhs.begin(), d.lhs.end()), Set(d.rhs.begin(), d.rhs.end()));
  }
  std::vector<std::pair<Set, Set>> projected;
  for (const AttributeList& schema : decomposition) {
    const Set schema_set(schema.begin(), schema.end());
    const std::vector<Attribute> names(schema_set.begin(), schema_set.end());
    for (unsigned mask = 0; mask < (1u << names.size()); ++mask) {
      Set lhs;
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (mask & (1u << i)) lhs.insert(names[i]);
      }
      Set rhs;
      for (const Attribute& a : closure_by_fixpoint(lhs, f)) {
        if (schema_set.count(a)) rhs.insert(a);
      }
      projected.emplace_back(lhs, rhs);
    }
  }
  for (const auto& [lhs, rhs] : f) {
    Set reached = closure_by_fixpoint(lhs, projected);
    if (!std::includes(reached.begin(), reached.end(), rhs.begin(), rhs.end())) return false;
  }
  return true;
}

TEST(IsDependencyPreserving, AgreesWithTheDefinitionOnRandomInputs) {
  const L names = {"A", "B", "C", "D", "E", "", "a"};
  std::mt19937 random(20261215);
  auto pick_list = [&](unsigned max_size) {
    L list(random() % (max_size + 1));
    for (Attribute& a : list)
      a = names[random() % names.size()];
    return list;
  };
  int lost = 0;
  for (int round = 0; round < 3000; ++round) {
    Decomposition decomposition(random() % 4);
    for (AttributeList& schema : decomposition)
      schema = pick_list(4);
    DependencySet dependencies(random() % 5);
    for (FunctionalDependency& d : dependencies)
      d = fd(pick_list(3), pick_list(2));
    bool expected = preserved_by_definition(decomposition, dependencies);
    lost += !expected;
    ASSERT_EQ(is_dependency_preserving(decomposition, dependencies), expected) << "round " << round;
  }
  // Both verdicts must be well represented for the comparison to mean much.
  EXPECT_GT(lost, 300);
  EXPECT_LT(lost, 2700);
}

}  // namespace
