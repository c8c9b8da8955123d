/*
 * Checks count_chain_passes against a direct simulation of the loop it predicts, on 300 random
 * edge orders of 4 to 12 attributes. Bit masks stand for attribute sets, and slow_closure supplies
 * the closures from the chain dependencies.
 */
#include "gen/families/chain_passes.h"

#include <gtest/gtest.h>

#include <vector>

#include "gen/mask_sets.h"
#include "gen/random_source.h"

namespace {

TEST(CountChainPasses, MatchesInPlaceLoop) {
  Rng rng(4);
  for (int round = 0; round < 300; ++round) {
    const int n = 4 + static_cast<int>(rng.below(9));
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k)
      order[k] = k;
    rng.shuffle(order);  // order[i] = edge at file position i
    std::vector<int> pos(n);
    std::vector<Mask> schema(n);
    std::vector<Dep> chain;
    for (int i = 0; i < n; ++i) {
      pos[order[i]] = i;
      schema[i] = Mask{1} << order[i] | Mask{1} << (order[i] + 1) % n;
      chain.push_back({{i}, {(i + 1) % n}});
    }
    const int from = static_cast<int>(rng.below(n));
    // The offset is 1 to n - 1, so `to` differs from `from` and is not in z at the start.
    const int to = (from + 1 + static_cast<int>(rng.below(n - 1))) % n;
    Mask z = Mask{1} << from;
    int pass = 0, reached = 0;
    // The last pass, which changes nothing, is counted too, as to_stabilize expects.
    for (bool changed = true; changed;) {
      changed = false;
      ++pass;
      for (int i = 0; i < n; ++i) {
        const Mask grown = z | (slow_closure(z & schema[i], chain) & schema[i]);
        if (grown != z) changed = true;
        z = grown;
        if (reached == 0 && (z >> to & 1)) reached = pass;
      }
    }
    const ChainPasses p = count_chain_passes(pos, from, to);
    ASSERT_EQ(p.to_reach, reached);
    ASSERT_EQ(p.to_stabilize, pass);
  }
}

}  // namespace
