/*
 * Turns a family name into a call of its generator, handing over one Rng seeded here, so the seed
 * and sizes fix every draw. The shapes take no attribute count, and attrs is dropped for them.
 */
#include "gen/families/families.h"

#include <stdexcept>

Generated generate_family(const std::string& family, std::int64_t deps, int attrs,
                          std::uint64_t seed) {
  Rng rng(seed);
  if (family == "synth3nf") return generate_synth3nf(deps, attrs, rng);
  if (family == "lossy") return generate_lossy(deps, attrs, rng);
  if (family == "chain") return generate_chain(deps, attrs, rng);
  if (family == "wide") return generate_wide(deps, attrs, rng);
  if (family == "lossyjoin") return generate_lossyjoin(deps, attrs, rng);
  if (family == "star") return generate_star(deps, rng);
  // Both path families share one generator; the flag turns each dependency round within its pair.
  if (family == "pathchain") return generate_pathchain(deps, false, rng);
  if (family == "revchain") return generate_pathchain(deps, true, rng);
  if (family == "tree") return generate_tree(deps, rng);
  if (family == "vpartition") return generate_vpartition(deps, rng);
  if (family == "lossychain") return generate_lossychain(deps, rng);
  if (family == "widerel") return generate_widerel(deps, rng);
  throw std::invalid_argument("unknown family '" + family + "'");
}
