// The minimal cover of a dependency set, from which the synth3nf family builds
// its decomposition.
#ifndef FDPRESERVE_BENCH_GEN_MINIMAL_COVER_H_
#define FDPRESERVE_BENCH_GEN_MINIMAL_COVER_H_

#include <vector>

#include "gen/attribute_sets.h"

// A minimal cover: single right sides, no extraneous left-side attribute, no
// redundant dependency. Sorted by (left side, right side).
std::vector<Dep> minimal_cover(int num_attrs, const std::vector<Dep>& deps);

#endif  // FDPRESERVE_BENCH_GEN_MINIMAL_COVER_H_
