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
  std::vector<std::uint64_t> weight;  // per attribute: how often it is drawn
  std::vector<Dep> deps;
  AttrSet universe;  // the attributes the dependencies name, ascending
};

// The base set: attributes fall into blocks of 8 to 40 (entities, say); four
// dependencies in five stay inside a block, the rest lead from a block to
// one of the one or two heavier blocks it refers to, so closures stay within
// a few blocks instead of spreading over everything. Blocks are drawn by their total weight and
// names within a block by their own, so names are used with Zipf frequencies. At the end every
// attribute not yet on a right side gets a dependency deriving it, while the
// count allows.
BaseSet make_base(int n, std::int64_t target, std::int64_t cap, Rng& rng);

// Dependencies listed beyond the base set. Each X starts from a base left side
// no longer than the drawn size and is filled up with Zipf-drawn names of the
// universe; Y is drawn (by weight) from what X derives under `index`, which
// must hold a set equivalent to the base set. X+ is cut off at 512
// attributes, which keeps the cost bounded and Y still follows from X.
class ExtraDeps {
 public:
  ExtraDeps(const BaseSet& base, ClosureIndex& index);
  Dep draw(Rng& rng);

 private:
  const BaseSet& base_;
  ClosureIndex& index_;
  std::vector<char> in_universe_;
  WeightedPicker zipf_;
};

#endif  // FDPRESERVE_BENCH_GEN_FAMILIES_BASE_SET_H_
