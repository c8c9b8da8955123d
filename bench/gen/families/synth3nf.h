// The checked synth3nf instance before it becomes a file: what the synth3nf
// family writes, and what the lossyjoin family builds each of its halves from.
#ifndef FDPRESERVE_BENCH_GEN_FAMILIES_SYNTH3NF_H_
#define FDPRESERVE_BENCH_GEN_FAMILIES_SYNTH3NF_H_

#include <cstdint>
#include <string>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/random_source.h"

struct Synth3nfParts {
  std::vector<AttrSet> schemas;  // in random order
  std::vector<Dep> listed;       // deps of them, in random order
  std::string notes;             // facts for the summary line
};

// A 3NF synthesis over attributes 0..n-1 with `deps` listed dependencies,
// checked as generate_synth3nf (families.h) says.
Synth3nfParts synth3nf_parts(std::int64_t deps, int n, Rng& rng);

#endif  // FDPRESERVE_BENCH_GEN_FAMILIES_SYNTH3NF_H_
