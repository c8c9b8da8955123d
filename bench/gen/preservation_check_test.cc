/*
 * Compares the preservation test, with and without its closure cache, against a brute-force answer
 * on 400 small random decompositions, where six attributes keep the subset enumeration cheap.
 */
#include "gen/preservation_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "gen/closure_index.h"
#include "gen/mask_sets.h"
#include "gen/random_source.h"

namespace {

TEST(PreservationCheck, MatchesProjectionDefinition) {
  // Preserved iff Y lies in the closure of X under the union of the
  // projections of F onto the sub-schemas, built here subset by subset.
  Rng rng(3);
  for (int round = 0; round < 400; ++round) {
    const int n = 6;
    const std::vector<Dep> deps = random_deps(n, 1 + static_cast<int>(rng.below(7)), rng);
    std::vector<AttrSet> schemas;
    const int count = 1 + static_cast<int>(rng.below(4));
    for (int r = 0; r < count; ++r) {
      // Masks run from 1 to 63, so no sub-schema is empty, though an attribute may lie in none.
      schemas.push_back(to_set(static_cast<Mask>(rng.below((Mask{1} << n) - 1) + 1), n));
    }
    std::vector<Dep> projected;
    for (const AttrSet& r : schemas) {
      const Mask rm = to_mask(r);
      // Steps down through the subsets of rm: 101 gives 101, 100, 001, 000. The empty one is
      // projected too, and the exit comes after its push because (0 - 1) & rm would start over at
      // rm.
      for (Mask s = rm;; s = (s - 1) & rm) {
        projected.push_back({to_set(s, n), to_set(slow_closure(s, deps) & rm, n)});
        if (s == 0) break;
      }
    }
    ClosureIndex index(n, deps);
    PreservationCheck test(n, schemas, &index);
    PreservationCheck cached(n, schemas, &index, /*cache_closures=*/true);
    std::vector<Dep> probes = deps;
    for (const Dep& d : random_deps(n, 5, rng))
      probes.push_back(d);
    for (const Dep& d : probes) {
      const Mask y = to_mask(d.rhs);
      const bool expected = (slow_closure(to_mask(d.lhs), projected) & y) == y;
      ASSERT_EQ(test.preserved(d.lhs, d.rhs), expected) << "round " << round;
      ASSERT_EQ(cached.preserved(d.lhs, d.rhs), expected) << "round " << round;
    }
  }
}

}  // namespace
