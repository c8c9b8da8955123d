// The chain family (see families.h).

#include "gen/families/families.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/closure_index.h"
#include "gen/families/chain_passes.h"
#include "gen/preservation_check.h"

// Builds the cyclic chain, checks it and measures how many passes it costs. The sub-schema order
// is held twice: file_order lists the edges as they are written, and pos is its inverse, which
// count_chain_passes reads. For n = 5 the order is 0, 2, 4, 1, 3, so pos is 0, 3, 1, 4, 2. Every
// check goes through chain_index, which holds the n chain dependencies and none of the extras. The
// schemas and the listed dependencies are moved into the instance at the end, after the loops that
// read them.
Generated generate_chain(std::int64_t deps, int n, Rng& rng) {
  if (n < 4) throw std::invalid_argument("chain needs at least 4 attributes");
  if (deps < 0) throw std::invalid_argument("chain needs a non-negative dependency count");
  std::vector<int> file_order;  // edge indices in file order; edge k = {k, k+1}
  for (int k = 0; k < n; k += 2)
    file_order.push_back(k);
  for (int k = 1; k < n; k += 2)
    file_order.push_back(k);
  std::vector<int> pos(n);
  std::vector<AttrSet> schemas;
  for (int i = 0; i < n; ++i) {
    const int k = file_order[i];
    pos[k] = i;
    schemas.push_back({k, (k + 1) % n});
  }
  std::vector<Dep> listed;
  for (int k = n - 1; k >= 0; --k)
    listed.push_back({{k}, {(k + 1) % n}});
  std::vector<Dep> chain = listed;
  for (std::int64_t e = 0; e < deps; ++e) {
    const int i = static_cast<int>(rng.below(n));
    // The distance from i to j runs from 2 to n - 2. At n = 4 below(1) leaves distance 2 alone,
    // which is why smaller n is refused.
    const int j = (i + 2 + static_cast<int>(rng.below(n - 3))) % n;  // not i-1, i, i+1
    listed.push_back({{i}, {j}});
  }

  ClosureIndex chain_index(n, chain);
  PreservationCheck test(n, schemas, &chain_index);
  for (const Dep& d : chain)
    require(test.preserved(d.lhs, d.rhs), "chain preserved");
  require(chain_index.closure({0}).size() == static_cast<std::size_t>(n),
          "one attribute derives all");
  for (const Dep& d : listed)
    require(chain_index.implies(d.lhs, d.rhs), "listed follows from chain");
  // The full test on every extra costs about n^2 per dependency.
  const bool check_all = static_cast<std::int64_t>(n) * n * deps <= std::int64_t{2'000'000'000};
  // Without this loop the verdict rests on the two checks above: the chain is preserved, and
  // whatever follows from it is too. At n = 1000 the full test runs for up to 2000 extras.
  if (check_all) {
    for (const Dep& d : listed)
      require(test.preserved(d.lhs, d.rhs), "listed preserved");
  }

  std::vector<int> reverse_pos(n);
  for (int k = 0; k < n; ++k)
    reverse_pos[k] = n - 1 - k;
  std::int64_t sum = 0, sum_reverse = 0, stabilize = 0;
  int max_passes = 0;
  // The first n entries are the chain itself, so the extras start at index n.
  for (std::int64_t e = n; e < static_cast<std::int64_t>(listed.size()); ++e) {
    const ChainPasses p = count_chain_passes(pos, listed[e].lhs[0], listed[e].rhs[0]);
    sum += p.to_reach;
    stabilize += p.to_stabilize;
    max_passes = std::max(max_passes, p.to_reach);
    sum_reverse += count_chain_passes(reverse_pos, listed[e].lhs[0], listed[e].rhs[0]).to_reach;
  }
  // With no extras the sums are zero, and dividing by 1 prints 0.0 instead of dividing zero by
  // zero.
  const double extras = static_cast<double>(std::max<std::int64_t>(deps, 1));
  auto mean = [&](std::int64_t total) { return fixed_text(static_cast<double>(total) / extras); };

  Generated g;
  g.instance = make_instance(n, std::move(schemas), std::move(listed));
  g.notes = "passes_to_rhs_mean=" + mean(sum) + " max=" + std::to_string(max_passes) +
            " passes_to_fixpoint_mean=" + mean(stabilize) +
            " (reverse_chain_order_mean=" + mean(sum_reverse) + ")" +
            " checked=" + (check_all ? "all" : "chain+implication");
  return g;
}
