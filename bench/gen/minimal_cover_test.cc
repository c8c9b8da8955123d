/*
 * Checks `minimal_cover` on random dependency sets against the plain fixpoint closure, first for
 * equivalence and then for each property of a minimal cover.
 */
#include "gen/minimal_cover.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "gen/mask_sets.h"
#include "gen/random_source.h"

namespace {

TEST(MinimalCover, IsEquivalentReducedAndIrredundant) {
  Rng rng(2);
  for (int round = 0; round < 500; ++round) {
    const int n = 6;
    std::vector<Dep> deps = random_deps(n, 1 + static_cast<int>(rng.below(10)), rng);
    for (Dep& d : deps) {
      if (d.lhs.empty()) d.lhs.push_back(static_cast<int>(rng.below(n)));
    }
    const std::vector<Dep> cover = minimal_cover(n, deps);
    // Equal closures for all 64 subsets of the 6 attributes mean the two sets are equivalent.
    for (Mask x = 0; x < (Mask{1} << n); ++x) {
      ASSERT_EQ(slow_closure(x, cover), slow_closure(x, deps)) << "round " << round;
    }
    for (std::size_t d = 0; d < cover.size(); ++d) {
      ASSERT_EQ(cover[d].rhs.size(), 1u);
      const Mask lhs = to_mask(cover[d].lhs), rhs = to_mask(cover[d].rhs);
      ASSERT_EQ(lhs & rhs, 0u) << "trivial dependency kept";
      // The right side is a single bit, so "not equal" means that the other dependencies do not
      // derive it.
      ASSERT_NE(slow_closure(lhs, cover, static_cast<int>(d)) & rhs, rhs) << "redundant";
      for (int b : cover[d].lhs) {
        ASSERT_NE(slow_closure(lhs & ~(Mask{1} << b), cover) & rhs, rhs) << "extraneous " << b;
      }
    }
  }
}

}  // namespace
