// The skewed random dependency set that the synth3nf and lossy families start
// from, and the further dependencies they list beyond it.
#ifndef FDPRESERVE_BENCH_GEN_FAMILIES_BASE_SET_H_
#define FDPRESERVE_BENCH_GEN_FAMILIES_BASE_SET_H_

#include <cstdint>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/closure_index.h"
#include "gen/random_source.h"

struct BaseSet {
  std::vector<std::uint64_t> weight;
  std::vector<Dep> deps;
  AttrSet universe;
};

// The base set: attributes fall into blocks of 8 to 40 (entities, say); four
// dependencies in five stay inside a block, the rest lead from a block to
// one of the one or two heavier blocks it refers to, so closures stay within
// a few blocks instead of spreading over everything. Blocks are drawn by their total weight and
// names within a block by their own, so names are used with Zipf frequencies. At the end every
// attribute not yet on a right side gets a dependency deriving it, while the
// count allows.
BaseSet make_base(int n, std::int64_t target, std::int64_t cap, Rng& rng);

// One listed dependency beyond the base set: X starts from a base left side
// no longer than the drawn size and is filled up with Zipf-drawn names; Y is
// drawn (by weight) from what X derives. X+ is cut off at 512 attributes, which
// keeps the cost bounded and Y still follows from X.
Dep extra_dep(const BaseSet& base, const WeightedPicker& zipf, const std::vector<char>& in_universe,
              ClosureIndex& index, Rng& rng);

#endif  // FDPRESERVE_BENCH_GEN_FAMILIES_BASE_SET_H_
