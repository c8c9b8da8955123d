/*
 * Runs attribute_closure over a table of small dependency sets and compares the returned lists
 * exactly, order and repeats included. Each case is computed twice from the same set, so a call
 * that changed its input or left state behind would show.
 */
#include "analysis/closure/closure.h"

#include <gtest/gtest.h>

namespace fdpreserve::core {

namespace {

using L = AttributeList;

FunctionalDependency fd(L lhs, L rhs) {
  return FunctionalDependency{lhs, rhs, 0};
}

TEST(AttributeClosure, Cases) {
  struct Case {
    const char* name;
    DependencySet dependencies;
    L start;
    L expected;
  };
  // Start keeps its order while nothing fires, but one firing sorts the result, even K -> K, which
  // adds nothing. In the repeated right-side case both copies of M stay in the result yet count
  // once towards {M, N}; counted twice, they would bring in P without N.
  const Case cases[] = {
      {"no dependencies keep start as it was", {}, {"L", "K"}, {"L", "K"}},
      {"empty start, nothing ready", {fd({"K"}, {"L"})}, {}, {}},
      {"nothing fires: order of start stays", {fd({"L"}, {"M"})}, {"M", "K"}, {"M", "K"}},
      {"empty left side always fires", {fd({}, {"L"})}, {}, {"L"}},
      {"a fired dependency sorts the result", {fd({"K"}, {"K"})}, {"M", "K"}, {"K", "M"}},
      {"chain",
       {fd({"K"}, {"L"}), fd({"L"}, {"M"}), fd({"M"}, {"N"})},
       {"K"},
       {"K", "L", "M", "N"}},
      {"two-attribute left side waits for both",
       {fd({"K"}, {"L"}), fd({"K"}, {"M"}), fd({"L", "M"}, {"N"})},
       {"K"},
       {"K", "L", "M", "N"}},
      {"two-attribute left side, one missing",
       {fd({"K"}, {"L"}), fd({"K"}, {"M"}), fd({"L", "M"}, {"N"})},
       {"L"},
       {"L"}},
      {"cycle", {fd({"K"}, {"L"}), fd({"L"}, {"K"})}, {"K"}, {"K", "L"}},
      {"repeated left-side attribute", {fd({"K", "K"}, {"L"}), fd({}, {"K"})}, {}, {"K", "L"}},
      {"repeated right-side attribute arrives once",
       {fd({}, {"M", "M"}), fd({"M", "N"}, {"P"})},
       {},
       {"M", "M"}},
      {"repeats of start survive", {fd({"K"}, {"L"})}, {"K", "K"}, {"K", "K", "L"}},
      {"attribute named only on a left side counts as missing",
       {fd({"A", "C"}, {"B"})},
       {"A"},
       {"A"}},
      {"missing attribute arriving later fires the dependency",
       {fd({"A", "C"}, {"B"}), fd({"A"}, {"C"})},
       {"A"},
       {"A", "B", "C"}},
      {"names differ by bytes", {fd({"a"}, {"x"})}, {"A"}, {"A"}},
  };
  for (const Case& c : cases) {
    // A copy, so that the set can be compared after the call with the one in the table.
    DependencySet given = c.dependencies;
    EXPECT_EQ(attribute_closure(given, c.start), c.expected) << c.name;
    EXPECT_EQ(given, c.dependencies) << c.name << ": the caller's set changed";
    EXPECT_EQ(attribute_closure(given, c.start), c.expected) << c.name << ": second call";
  }
}

}  // namespace

}  // namespace fdpreserve::core
