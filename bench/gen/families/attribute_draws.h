// Drawing attributes for the families: how long sides are, how often each
// attribute is used (Zipf), and picking distinct attributes from a pool.
#ifndef FDPRESERVE_BENCH_GEN_FAMILIES_ATTRIBUTE_DRAWS_H_
#define FDPRESERVE_BENCH_GEN_FAMILIES_ATTRIBUTE_DRAWS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/random_source.h"

// Percentages for Rng::draw_size: left sides of 1 to 4 names, right sides of 1
// to 3.
inline const std::vector<int> kLhsPercent = {35, 30, 20, 15};
inline const std::vector<int> kRhsPercent = {50, 30, 20};

// Zipf weights (1/rank) over a random ranking of the attributes.
std::vector<std::uint64_t> zipf_weights(int n, Rng& rng);

// `count` distinct members of `pool` outside `exclude`, each draw weighted by
// `w` (fewer if the pool runs out).
AttrSet pick_weighted(const std::vector<int>& pool, const std::vector<std::uint64_t>& w, int count,
                      const AttrSet& exclude, Rng& rng);

// `count` distinct members of pool[begin..] outside `exclude`, uniformly (fewer
// if a bounded number of draws does not find them).
AttrSet pick_uniform(const std::vector<int>& pool, std::size_t begin, int count,
                     const AttrSet& exclude, Rng& rng);

#endif  // FDPRESERVE_BENCH_GEN_FAMILIES_ATTRIBUTE_DRAWS_H_
