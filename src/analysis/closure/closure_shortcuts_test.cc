#include "analysis/closure/closure_shortcuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "analysis/reference/brute_force.h"
#include "analysis/reference/random_input.h"
#include "analysis/reference/shapes.h"

namespace fdpreserve::core {

namespace {

NameSet common(const NameSet& a, const NameSet& b) {
  NameSet both;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
  return both;
}

struct Served {
  int kept = 0;
  int not_kept = 0;
};

// The shortcuts of one input against the definitions: ranks that never put
// a name below one it reaches, the names some dependency brings in, and
// every closure handed out, for the start sets of up to three names of
// every sub-schema, asked three times over: within the closure of its start
// set, and equal to it on the sub-schema whose lowest rank was the floor.
// With `every_repeat`, every start set of up to two names is handed out
// once it has come up before.
void expect_right(const Decomposition& decomposition, const DependencySet& dependencies,
                  std::size_t bound, bool every_repeat, const std::string& what, Served& served) {
  const InternedInput input = intern(decomposition, dependencies);
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  ClosureComputer closure(index, input.attribute_count());
  ClosureShortcuts shortcuts(index, bound);
  ASSERT_TRUE(shortcuts.serve(index)) << what;
  const std::vector<NameDependency> by_name = as_name_sets(dependencies);

  const std::span<const std::uint32_t> ranks = shortcuts.ranks();
  for (std::size_t d = 0; d < input.lhs.size(); ++d) {
    for (AttributeId a : input.lhs[d]) {
      for (AttributeId b : input.rhs[d]) {
        EXPECT_GE(ranks[a], ranks[b])
            << what << ": " << input.name(a) << " reaches " << input.name(b);
      }
    }
  }
  for (AttributeId a = 0; a < input.attribute_count(); ++a) {
    const Attribute name(input.name(a));
    const bool brought = std::any_of(by_name.begin(), by_name.end(), [&](const NameDependency& d) {
      return d.rhs.count(name) != 0 && d.lhs.count(name) == 0;
    });
    EXPECT_EQ(shortcuts.brought_in()[a] != 0, brought) << what << ": " << name;
  }

  WorkBudget budget;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t s = 0; s < input.schemas.size(); ++s) {
      std::vector<AttributeId> set(input.schemas[s].begin(), input.schemas[s].end());
      keep_distinct_sorted(set);
      if (set.empty()) continue;
      std::uint32_t floor = ranks[set.front()];
      for (AttributeId a : set)
        floor = std::min(floor, ranks[a]);
      const NameSet set_names = names_of(input, set);
      // Start sets: each name, each pair, and the first three names.
      std::vector<std::vector<AttributeId>> starts;
      for (std::size_t i = 0; i < set.size(); ++i) {
        starts.push_back({set[i]});
        for (std::size_t j = i + 1; j < set.size(); ++j)
          starts.push_back({set[i], set[j]});
      }
      if (set.size() >= 3) starts.push_back({set[0], set[1], set[2]});
      for (const std::vector<AttributeId>& from : starts) {
        const std::vector<AttributeId>* kept = shortcuts.repeated(from, floor, closure, budget);
        if (from.size() > 2) {
          EXPECT_EQ(kept, nullptr) << what;
          continue;
        }
        if (kept == nullptr) {
          EXPECT_FALSE(every_repeat && round > 0) << what;
          ++served.not_kept;
          continue;
        }
        ++served.kept;
        EXPECT_TRUE(std::is_sorted(kept->begin(), kept->end())) << what;
        const NameSet truth = closure_by_fixpoint(names_of(input, from), by_name);
        const NameSet got = names_of(input, *kept);
        EXPECT_EQ(got.size(), kept->size()) << what;
        EXPECT_TRUE(std::includes(truth.begin(), truth.end(), got.begin(), got.end())) << what;
        EXPECT_EQ(common(got, set_names), common(truth, set_names)) << what;
      }
    }
  }
}

// Bounds that keep every closure, and bounds that the start sets and
// closures cross: what is handed out is right either way.
TEST(ClosureShortcuts, MatchTheDefinitionsOnSmallInputs) {
  std::mt19937 random(2512);
  Served large;
  Served small;
  for (int i = 0; i < 1500; ++i) {
    const SmallInput input = i % 2 == 0 ? random_form_input(random) : random_small_input(random);
    const std::string what = "input " + std::to_string(i);
    expect_right(input.decomposition, input.dependencies, 1 << 20, true, what, large);
    expect_right(input.decomposition, input.dependencies, random() % 60, false,
                 what + " under a small bound", small);
  }
  EXPECT_GT(large.kept, 10000);
  EXPECT_GT(small.kept, 1000);
  EXPECT_GT(small.not_kept, 1000);
}

TEST(ClosureShortcuts, MatchTheDefinitionsOnTheShapes) {
  std::mt19937 random(1225);
  for (Shape shape : kShapes) {
    const ShapeInput input = shape_input(shape, 40, random);
    for (std::size_t bound : {std::size_t{1} << 20, std::size_t{60}}) {
      Served served;
      expect_right(input.decomposition, input.dependencies, bound, bound > 60,
                   std::string(shape_name(shape)) + " under " + std::to_string(bound), served);
      EXPECT_GT(served.kept, 0) << shape_name(shape);
    }
  }
  const ShapeInput rows = row_chain_input(12);
  Served served;
  expect_right(rows.decomposition, rows.dependencies, 100, false, "row chain", served);
  EXPECT_GT(served.not_kept, 0);
}

TEST(ClosureShortcuts, ServeOnlyTheIndexAsItWas) {
  const InternedInput input = intern({{"A", "B"}}, {{{"A"}, {"B"}, 0}});
  DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  const DependencyIndex other(input.lhs, input.rhs, input.attribute_count());
  const ClosureShortcuts shortcuts(index, 100);
  EXPECT_TRUE(shortcuts.serve(index));
  EXPECT_FALSE(shortcuts.serve(other));
  const std::vector<AttributeId> b = {1};
  const std::vector<AttributeId> a = {0};
  index.add(b, a);
  EXPECT_FALSE(shortcuts.serve(index));
}

}  // namespace

}  // namespace fdpreserve::core
