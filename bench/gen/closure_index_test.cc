/*
 * Checks the index against a simple fixpoint on 300 random dependency lists over seven attributes,
 * trying all 128 start sets of each.
 */
#include "gen/closure_index.h"

#include <gtest/gtest.h>

#include <vector>

#include "gen/mask_sets.h"
#include "gen/random_source.h"

namespace {

TEST(ClosureIndex, MatchesFixpoint) {
  Rng rng(1);
  for (int round = 0; round < 300; ++round) {
    const int n = 7;
    const std::vector<Dep> deps = random_deps(n, 1 + static_cast<int>(rng.below(9)), rng);
    ClosureIndex index(n, deps);
    for (Mask x = 0; x < (Mask{1} << n); ++x) {
      // Ranges from -1, which leaves nothing out, to the last position, so both kinds of closure
      // are covered.
      const int skip = static_cast<int>(rng.below(deps.size() + 1)) - 1;
      ASSERT_EQ(to_mask(index.closure(to_set(x, n), skip)), slow_closure(x, deps, skip));
      const Mask target = static_cast<Mask>(rng.below(Mask{1} << n));
      ASSERT_EQ(index.implies(to_set(x, n), to_set(target, n), skip),
                (slow_closure(x, deps, skip) & target) == target);
    }
  }
}

}  // namespace
