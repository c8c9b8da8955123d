// How many passes the plain in-place preservation loop needs on the chain
// family's decomposition, worked out from the positions of its pairs alone;
// the chain family reports these counts in its summary.
#ifndef FDPRESERVE_BENCH_GEN_FAMILIES_CHAIN_PASSES_H_
#define FDPRESERVE_BENCH_GEN_FAMILIES_CHAIN_PASSES_H_

#include <vector>

// Passes of the in-place loop "for every sub-schema in file order: Z := Z ∪
// ((Z ∩ R)+ ∩ R)" on the chain decomposition, where edge k = {k, k+1 mod n}
// sits at file position edge_pos[k] and every attribute determines all others.
struct ChainPasses {
  int to_reach;      // passes until `to` is in Z (a test that stops early)
  int to_stabilize;  // passes until a pass changes nothing
};
ChainPasses count_chain_passes(const std::vector<int>& edge_pos, int from, int to);

#endif  // FDPRESERVE_BENCH_GEN_FAMILIES_CHAIN_PASSES_H_
