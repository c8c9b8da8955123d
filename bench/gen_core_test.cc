/*
 * Checks the generator's building blocks against slow but simple reference versions on small
 * random inputs. The tests turn attribute sets into bit masks, compute closures by a plain
 * fixpoint, and compare the results with the indexed closure, the minimal cover, the preservation
 * test and the chain pass count. Each random test seeds its own Rng, so its cases do not depend on
 * which other tests run. The last two tests call the generator itself, pinning hashes of its
 * rendered output and checking the layout of one chain instance.
 */
#include "gen_core.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Small sets as bit masks, closures by the plain fixpoint.
using Mask = std::uint32_t;

// Attributes must be below 32, the width of Mask; a larger shift would be undefined.
Mask to_mask(const AttrSet& set) {
  Mask m = 0;
  for (int a : set)
    m |= Mask{1} << a;
  return m;
}

AttrSet to_set(Mask m, int n) {
  AttrSet set;
  for (int a = 0; a < n; ++a) {
    if (m >> a & 1) set.push_back(a);
  }
  return set;
}

// Sweeps the whole list until a sweep adds nothing. Testing that rhs adds something new is what
// ends the loop, since a dependency that has already fired still matches. The default skip of -1
// equals no index, so nothing is left out.
Mask slow_closure(Mask x, const std::vector<Dep>& deps, int skip = -1) {
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t d = 0; d < deps.size(); ++d) {
      if (static_cast<int>(d) == skip) continue;
      const Mask lhs = to_mask(deps[d].lhs), rhs = to_mask(deps[d].rhs);
      if ((x & lhs) == lhs && (x | rhs) != x) {
        x |= rhs;
        grew = true;
      }
    }
  }
  return x;
}

std::vector<Dep> random_deps(int n, int count, Rng& rng) {
  std::vector<Dep> deps;
  for (int i = 0; i < count; ++i) {
    // Left sides may be empty and right sides may overlap them.
    const Mask lhs =
        static_cast<Mask>(rng.below(Mask{1} << n)) & static_cast<Mask>(rng.below(Mask{1} << n));
    // Drawing from 0 to 2^n - 2 and adding 1 excludes the empty mask, so right sides are never
    // empty.
    const Mask rhs = static_cast<Mask>(rng.below((Mask{1} << n) - 1) + 1);
    deps.push_back({to_set(lhs, n), to_set(rhs, n)});
  }
  return deps;
}

TEST(ClosureIndex, MatchesFixpoint) {
  Rng rng(1);
  for (int round = 0; round < 300; ++round) {
    const int n = 7;
    const std::vector<Dep> deps = random_deps(n, 1 + static_cast<int>(rng.below(9)), rng);
    ClosureIndex index(n, deps);
    // One index serves every start set, so state left over from an earlier closure would show up
    // as a mismatch.
    for (Mask x = 0; x < (Mask{1} << n); ++x) {
      // Ranges from -1 (skip nothing) to the last dependency.
      const int skip = static_cast<int>(rng.below(deps.size() + 1)) - 1;
      ASSERT_EQ(to_mask(index.closure(to_set(x, n), skip)), slow_closure(x, deps, skip));
      const Mask target = static_cast<Mask>(rng.below(Mask{1} << n));
      ASSERT_EQ(index.implies(to_set(x, n), to_set(target, n), skip),
                (slow_closure(x, deps, skip) & target) == target);
    }
  }
}

TEST(MinimalCover, IsEquivalentReducedAndIrredundant) {
  Rng rng(2);
  for (int round = 0; round < 500; ++round) {
    const int n = 6;
    std::vector<Dep> deps = random_deps(n, 1 + static_cast<int>(rng.below(10)), rng);
    for (Dep& d : deps) {
      if (d.lhs.empty()) d.lhs.push_back(static_cast<int>(rng.below(n)));
    }
    const std::vector<Dep> cover = minimal_cover(n, deps);
    for (Mask x = 0; x < (Mask{1} << n); ++x) {
      ASSERT_EQ(slow_closure(x, cover), slow_closure(x, deps)) << "round " << round;
    }
    for (std::size_t d = 0; d < cover.size(); ++d) {
      ASSERT_EQ(cover[d].rhs.size(), 1u);
      const Mask lhs = to_mask(cover[d].lhs), rhs = to_mask(cover[d].rhs);
      ASSERT_EQ(lhs & rhs, 0u) << "trivial dependency kept";
      // Without dependency d, its own left side must no longer reach its right side.
      ASSERT_NE(slow_closure(lhs, cover, static_cast<int>(d)) & rhs, rhs) << "redundant";
      for (int b : cover[d].lhs) {
        // Here d stays in the cover: if the smaller left side still reached rhs, attribute b would
        // be extraneous.
        ASSERT_NE(slow_closure(lhs & ~(Mask{1} << b), cover) & rhs, rhs) << "extraneous " << b;
      }
    }
  }
}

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
      schemas.push_back(to_set(static_cast<Mask>(rng.below((Mask{1} << n) - 1) + 1), n));
    }
    std::vector<Dep> projected;
    for (const AttrSet& r : schemas) {
      const Mask rm = to_mask(r);
      // Visits every subset of rm in falling order: for rm = 101 binary, s is 101, 100, 001, 000.
      // The break has to come before the step, because 0 - 1 wraps to all ones and would start
      // again at rm.
      for (Mask s = rm;; s = (s - 1) & rm) {
        projected.push_back({to_set(s, n), to_set(slow_closure(s, deps) & rm, n)});
        if (s == 0) break;
      }
    }
    ClosureIndex index(n, deps);
    // Both checkers share one index and are reused for all probes, so the calls also exercise
    // resetting between queries and cache reuse.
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
    // The offset from `from` is 1 to n - 1, so `to` always differs from `from`.
    const int to = (from + 1 + static_cast<int>(rng.below(n - 1))) % n;
    Mask z = Mask{1} << from;
    int pass = 0, reached = 0;
    // The final pass that changes nothing is counted too. With n = 4, from = 0, to = 2 and edges
    // in file order 2, 1, 0, 3, pass 1 adds 1 and 3, pass 2 adds 2 and pass 3 adds nothing, giving
    // reached = 2 and pass = 3.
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

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  // Reading bytes as unsigned char keeps the hash the same whether plain char is signed or not.
  for (unsigned char c : text)
    h = (h ^ c) * 1099511628211ull;
  return h;
}

// The benchmark inputs must stay the same from build to build and across
// standard libraries, or timings stop being comparable. If a change to the
// generator is meant to alter the files, update these values with it.
TEST(GenerateFamily, OutputIsPinned) {
  EXPECT_EQ(fnv1a(render_instance(generate_family("synth3nf", 200, 60, 11).instance)),
            11055646433758026614ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("lossy", 200, 60, 11).instance)),
            7308299183740798832ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("chain", 30, 12, 11).instance)),
            2074032650752229174ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("wide", 200, 64, 11).instance)),
            9802999546563636753ull);
}

TEST(GenerateFamily, ChainLayout) {
  const Instance inst = generate_family("chain", 50, 9, 5).instance;
  ASSERT_EQ(inst.schemas.size(), 9u);
  // The 9 chain dependencies come on top of the 50 requested.
  ASSERT_EQ(inst.deps.size(), 59u);
  // Odd pairs first, then even ones; the chain itself in reverse, first.
  EXPECT_EQ(inst.schemas[0], (AttrSet{0, 1}));
  EXPECT_EQ(inst.schemas[1], (AttrSet{2, 3}));
  EXPECT_EQ(inst.schemas[4], (AttrSet{8, 0}));
  EXPECT_EQ(inst.schemas[5], (AttrSet{1, 2}));
  EXPECT_EQ(inst.deps[0], (Dep{{8}, {0}}));
  EXPECT_EQ(inst.deps[8], (Dep{{0}, {1}}));
  for (std::size_t i = 9; i < inst.deps.size(); ++i) {
    // Distance around the ring; adding 9 keeps the remainder non-negative, so 7 -> 1 gives 3. Gaps
    // 1 and 8 join neighbours, which share a pair, and 0 would be trivial.
    const int gap = (inst.deps[i].rhs[0] - inst.deps[i].lhs[0] + 9) % 9;
    EXPECT_TRUE(gap >= 2 && gap <= 7) << "dependency " << i << " fits in one pair";
  }
}

}  // namespace
