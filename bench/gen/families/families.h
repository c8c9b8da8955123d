// The families of benchmark inputs. Each draws everything from the one
// random source it is given, so a seed always gives the same instance, checks
// what it claims about its instance as it builds it (a failed self-check
// throws std::logic_error), and reports the verdict and a few facts for the
// summary line. Attributes are named a1..an.
#ifndef FDPRESERVE_BENCH_GEN_FAMILIES_FAMILIES_H_
#define FDPRESERVE_BENCH_GEN_FAMILIES_FAMILIES_H_

#include <cstdint>
#include <string>

#include "gen/families/generated.h"
#include "gen/random_source.h"

// Families: "synth3nf", "lossy", "chain", "wide", "lossyjoin", and the shapes "star",
// "pathchain", "revchain", "tree", "vpartition", "lossychain", "widerel" (`attrs` unused).
// Throws std::invalid_argument on an unknown family or unusable sizes.
Generated generate_family(const std::string& family, std::int64_t deps, int attrs,
                          std::uint64_t seed);

// synth3nf: preserving by construction. Checked: the cover and the base set
// imply each other, every listed dependency follows from the cover, and the
// test passes every cover dependency (enough, as the listed set is equivalent).
Generated generate_synth3nf(std::int64_t deps, int n, Rng& rng);

// lossy: the synth3nf construction with one attribute taken out of one
// sub-schema. Dependencies that still follow from the cover dependencies the
// broken decomposition keeps are preserved for sure; all others, which
// include every lost one, go to the last 4% of the list.
Generated generate_lossy(std::int64_t deps, int n, Rng& rng);

// chain: a1 -> a2 -> ... -> an -> a1 over the pairs {ai, ai+1}. As every
// attribute determines all others, (Z ∩ R)+ ∩ R is all of R whenever Z meets
// R, so in a pass Z grows at both ends of an arc. An end moves on within a
// pass only while the next pair comes later in the file. Listing the pairs in
// chain order (or in reverse) lets one end run through the whole chain in a
// single pass; listing the odd pairs first and then the even ones stops each
// end after at most two steps per pass, the fewest any order allows on
// average. The chain dependencies are listed in reverse, so a closure that
// scans the list in order also gains one attribute per scan.
Generated generate_chain(std::int64_t deps, int n, Rng& rng);

// wide: 4 to 8 sub-schemas of hundreds of attributes, each attribute in one
// of them and a third of them in a second one. A local base set (every
// dependency inside one sub-schema) makes the decomposition preserving; the
// other listed dependencies are X -> Y with Y drawn from the later half of
// X+ (the longer derivations) and X ∪ Y in no single sub-schema where a few
// draws manage it, so the test has to combine sub-schemas.
Generated generate_wide(std::int64_t deps, int n, Rng& rng);

// lossyjoin: two synth3nf instances over the disjoint halves a1..a(n/2) and
// a(n/2+1)..an, about half the dependencies each, their sub-schemas and their
// dependencies mixed. No dependency names both halves and none has an empty
// left side, so no chase row of one half ever gains a distinguished value on
// the other half's names: the join is lossy, while the decomposition
// preserves the dependencies as each half does. Checked: every sub-schema and
// every dependency lies within one half, no left side is empty, and each half
// as in synth3nf.
Generated generate_lossyjoin(std::int64_t deps, int n, Rng& rng);

// The shapes: `deps` sub-schemas, each holding one dependency, so all
// preserve their dependencies. Checked: every dependency within its
// sub-schema; for the lossless ones, one sub-schema's closure covers every
// name (its chase row becomes whole); for lossychain, no dependency names
// the single names.
//   star:       (a1, ai) with a1 -> ai: one wide table split vertically.
//   pathchain:  (ai, ai+1) with ai -> ai+1.
//   revchain:   the same pairs with ai+1 -> ai.
//   tree:       (parent, child) with parent -> child, each new node's parent
//               drawn from the nodes before it (a random recursive tree).
//   vpartition: (K1, K2, Xi) with K1, K2 -> Xi, and (Xi, Wi) with Xi -> Wi.
//   lossychain: pathchain plus 1% single-name sub-schemas of names of their
//               own at random places: lossy.
//   widerel:    one sub-schema (a1, ..., a(deps+1)) with a1 -> ai: in BCNF.
Generated generate_star(std::int64_t deps, Rng& rng);
Generated generate_pathchain(std::int64_t deps, bool reversed, Rng& rng);
Generated generate_tree(std::int64_t deps, Rng& rng);
Generated generate_vpartition(std::int64_t deps, Rng& rng);
Generated generate_lossychain(std::int64_t deps, Rng& rng);
Generated generate_widerel(std::int64_t deps, Rng& rng);

#endif  // FDPRESERVE_BENCH_GEN_FAMILIES_FAMILIES_H_
