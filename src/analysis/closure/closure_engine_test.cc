/*
 * Uses one ClosureComputer for several closures over a small dependency set and checks which
 * dependencies fire, in what order, which names are reported as new, and how a callback cuts a run
 * short. Both tests share the fixture's index but build their own computer on it.
 */
#include "analysis/closure/closure_engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace fdpreserve::core {

namespace {

// Closures under 0:{0}->{1}, 1:{1,2}->{3}, 2:{}->{2}, 3:{3}->{0,4}, 4:{5}->{0}.
class ClosureComputerTest : public ::testing::Test {
 protected:
  IdLists lhs = to_id_lists({{0}, {1, 2, 1}, {}, {3}, {5}});
  IdLists rhs = to_id_lists({{1}, {3}, {2}, {0, 4}, {0}});
  DependencyIndex index{lhs, rhs, 6};
};

TEST_F(ClosureComputerTest, ReachesFiresAndResetsBetweenRuns) {
  ClosureComputer closure(index, 6);
  const std::vector<AttributeId> start = {0};
  for (int run = 0; run < 3; ++run) {
    std::vector<std::uint32_t> fired;
    std::vector<AttributeId> reached;
    EXPECT_TRUE(closure.run(
        start, [&](std::uint32_t d) { fired.push_back(d); },
        [&](AttributeId a) {
          reached.push_back(a);
          return true;
        }));
    // Dependency 2 has no left side, so it fires first and brings 2. Start name 0 then fires
    // dependency 0, and the 1 it brings completes {1, 2}. Dependency 3 names 0 again, which is
    // already held and so not reported.
    EXPECT_EQ(fired, (std::vector<std::uint32_t>{2, 0, 1, 3}));
    EXPECT_EQ(reached, (std::vector<AttributeId>{2, 1, 3, 4}));
    EXPECT_FALSE(closure.holds(5));
  }
  // A start that reaches nothing new still fires the dependency without a
  // left side; the counters of the earlier runs are not seen.
  std::vector<std::uint32_t> fired;
  const std::vector<AttributeId> other = {5};
  closure.run(
      other, [&](std::uint32_t d) { fired.push_back(d); }, [](AttributeId) { return true; });
  EXPECT_EQ(fired, (std::vector<std::uint32_t>{2, 4, 0, 1, 3}));
}

TEST_F(ClosureComputerTest, StopsWhenAskedTo) {
  ClosureComputer closure(index, 6);
  const std::vector<AttributeId> start = {0};
  // The callback refuses 1 as it arrives: 1 stays held, but the run ends before 3 is reached.
  EXPECT_FALSE(closure.run(
      start, [](std::uint32_t) {}, [](AttributeId a) { return a != 1; }));
  EXPECT_TRUE(closure.holds(1));
  EXPECT_FALSE(closure.holds(3));
}

}  // namespace

}  // namespace fdpreserve::core
