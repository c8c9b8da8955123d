// 3NF synthesis of a base set, the construction the synth3nf and lossy
// families share: the base set, its minimal cover, and one sub-schema per
// left side of the cover plus a key sub-schema where needed.
#ifndef FDPRESERVE_BENCH_GEN_FAMILIES_SYNTHESIS_H_
#define FDPRESERVE_BENCH_GEN_FAMILIES_SYNTHESIS_H_

#include <cstdint>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/families/base_set.h"
#include "gen/random_source.h"

// Everything the synth3nf and lossy families share.
struct Synthesis {
  BaseSet base;
  std::vector<Dep> cover;
  std::vector<AttrSet> schemas;
  AttrSet added_key;  // empty if some sub-schema already held a key
};

// Draws a base set over n attributes and synthesizes its decomposition (in
// random order). Throws std::invalid_argument for fewer than 2 attributes or
// dependencies.
Synthesis synthesize_3nf(int n, std::int64_t deps, Rng& rng);

#endif  // FDPRESERVE_BENCH_GEN_FAMILIES_SYNTHESIS_H_
