// For the unit tests: attribute sets of up to 32 attributes as bit masks, the
// closure by the plain fixpoint (the yardstick the faster code is held
// against), and random dependency sets over a few attributes.
#ifndef FDPRESERVE_BENCH_GEN_MASK_SETS_H_
#define FDPRESERVE_BENCH_GEN_MASK_SETS_H_

#include <cstdint>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/random_source.h"

using Mask = std::uint32_t;

Mask to_mask(const AttrSet& set);
AttrSet to_set(Mask m, int n);

// The closure of `x` under `deps`, leaving out dependency `skip`.
Mask slow_closure(Mask x, const std::vector<Dep>& deps, int skip = -1);

// `count` dependencies over n attributes; left sides may be empty and right
// sides may overlap them.
std::vector<Dep> random_deps(int n, int count, Rng& rng);

#endif  // FDPRESERVE_BENCH_GEN_MASK_SETS_H_
