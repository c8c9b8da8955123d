#include "analysis/lossless/quick_join.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "analysis/lossless/chase.h"
#include "analysis/reference/brute_force.h"
#include "analysis/reference/random_input.h"
#include "analysis/reference/shapes.h"

namespace fdpreserve::core {

namespace {

QuickJoin quick_of(const InternedInput& input, std::uint64_t budget = kDefaultWorkBudget,
                   std::size_t kept_ids_bound = kKeptClosureIds) {
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  ClosureComputer closure(index, input.attribute_count());
  const IdLists members = distinct_sorted(input.schemas);
  std::vector<AttributeId> attributes = members.ids;
  keep_distinct_sorted(attributes);
  WorkBudget work{budget};
  return quick_join_test(members, attributes, closure, work, kept_ids_bound);
}

struct Decided {
  int lossless = 0;
  int lossy = 0;
  int open = 0;
};

// A decision of the quick tests is the literal chase's, and the row they
// name becomes whole in it.
void expect_sound(const Decomposition& decomposition, const DependencySet& dependencies,
                  const QuickJoin& quick, const std::string& what, Decided& decided) {
  if (!quick.lossless) {
    EXPECT_FALSE(quick.whole_row.has_value()) << what;
    ++decided.open;
    return;
  }
  ASSERT_FALSE(decomposition.empty()) << what;
  std::vector<Attribute> columns;
  const auto slow = chase_by_definition(decomposition, dependencies, columns);
  EXPECT_EQ(*quick.lossless, std::any_of(slow.begin(), slow.end(), row_is_whole)) << what;
  EXPECT_EQ(quick.whole_row.has_value(), *quick.lossless) << what;
  if (quick.whole_row) {
    ASSERT_LT(*quick.whole_row, slow.size()) << what;
    EXPECT_TRUE(row_is_whole(slow[*quick.whole_row])) << what;
  }
  ++(*quick.lossless ? decided.lossless : decided.lossy);
}

// Both kinds of random small inputs, under the default budget, under
// budgets that cut the tests short and with closures kept under bounds that
// they cross: whatever is decided is decided right, and both answers come
// up often at the default budget.
TEST(QuickJoin, DecidesSmallInputsAsTheLiteralChase) {
  std::mt19937 random(25);
  Decided full;
  Decided cut;
  Decided bounded;
  for (int i = 0; i < 6000; ++i) {
    const SmallInput small = i % 2 == 0 ? random_small_input(random) : random_form_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const std::string what = "input " + std::to_string(i);
    expect_sound(small.decomposition, small.dependencies, quick_of(input), what, full);
    expect_sound(small.decomposition, small.dependencies, quick_of(input, random() % 40),
                 what + " on a small budget", cut);
    expect_sound(small.decomposition, small.dependencies,
                 quick_of(input, kDefaultWorkBudget, random() % 30), what + " under a small bound",
                 bounded);
  }
  EXPECT_GE(full.lossless, 1500);
  EXPECT_GE(full.lossy, 1500);
  EXPECT_GE(cut.open, 300);
  EXPECT_GE(cut.lossless + cut.lossy, 1000);
  EXPECT_EQ(bounded.lossless, full.lossless);
  EXPECT_EQ(bounded.lossy, full.lossy);
}

// The shapes are decided, as the literal chase decides them when small and
// as they are built when large.
TEST(QuickJoin, DecidesTheShapes) {
  std::mt19937 random(2025);
  for (Shape shape : kShapes) {
    for (int n : {1, 3, 12, 40}) {
      const std::string what = std::string(shape_name(shape)) + " of " + std::to_string(n);
      const ShapeInput small = shape_input(shape, n, random);
      const QuickJoin quick = quick_of(intern(small.decomposition, small.dependencies));
      ASSERT_TRUE(quick.lossless.has_value()) << what;
      EXPECT_EQ(*quick.lossless, small.lossless) << what;
      Decided decided;
      expect_sound(small.decomposition, small.dependencies, quick, what, decided);
    }
    const ShapeInput large = shape_input(shape, 5000, random);
    const QuickJoin quick = quick_of(intern(large.decomposition, large.dependencies));
    EXPECT_EQ(quick.lossless, large.lossless) << shape_name(shape);
    EXPECT_EQ(quick.whole_row.has_value(), large.lossless) << shape_name(shape);
  }
}

// One row grows through many closures over ever larger parts of the second
// sub-schema, so the closures noted for reuse cross the bound of what is
// kept: from m = 360 or so on. The literal chase decides the small ones; the
// large ones are lossless by construction, and only the first row, which
// alone holds every D once m > 1, can become whole.
TEST(QuickJoin, RowChainPastTheBoundOfKeptClosures) {
  for (int m : {1, 2, 5, 12, 400, 1500}) {
    const std::string what = "row chain of " + std::to_string(m);
    const ShapeInput rows = row_chain_input(m);
    ASSERT_TRUE(rows.lossless);
    const InternedInput input = intern(rows.decomposition, rows.dependencies);
    const QuickJoin quick = quick_of(input);
    EXPECT_EQ(quick.lossless, true) << what;
    EXPECT_EQ(quick.whole_row, 0u) << what;
    if (m <= 12) {
      Decided decided;
      expect_sound(rows.decomposition, rows.dependencies, quick, what, decided);
      // Under bounds that the noted sets cross at once, or part way.
      for (std::size_t bound : {0, 10, 40, 100}) {
        const QuickJoin bounded = quick_of(input, kDefaultWorkBudget, bound);
        EXPECT_EQ(bounded.whole_row, 0u) << what << " under " << bound;
        expect_sound(rows.decomposition, rows.dependencies, bounded, what, decided);
      }
    }
    // The whole test of the join, as the programs run it.
    const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
    const ChaseResult result = chase(input.schemas, index, input.attribute_count());
    EXPECT_TRUE(result.decided) << what;
    EXPECT_EQ(result.lossless, true) << what;
    if (m > 1) {
      EXPECT_EQ(result.whole_row, 0u) << what;
    }
  }
}

}  // namespace

}  // namespace fdpreserve::core
