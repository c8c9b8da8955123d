/*
 * Random draws that depend on nothing but the arguments and the generator's state, so the order of
 * the calls to it decides the result.
 */
#include "gen/families/attribute_draws.h"

#include <numeric>

std::vector<std::uint64_t> zipf_weights(int n, Rng& rng) {
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);
  std::vector<std::uint64_t> w(n);
  // Whole-number weights: the first rank gets 2^40, the second half of that, the third a third,
  // rounded down.
  for (int r = 0; r < n; ++r)
    w[order[r]] = (std::uint64_t{1} << 40) / static_cast<std::uint64_t>(r + 1);
  return w;
}

AttrSet pick_weighted(const std::vector<int>& pool, const std::vector<std::uint64_t>& w, int count,
                      const AttrSet& exclude, Rng& rng) {
  AttrSet out;
  std::uint64_t total = 0;
  for (int a : pool) {
    if (!has(exclude, a)) total += w[a];
  }
  while (static_cast<int>(out.size()) < count && total > 0) {
    // Walks the remaining weights until `x` falls inside one. With weights 4, 2, 1 and x = 5, the
    // first leaves 1, which is below 2, so the second is taken.
    std::uint64_t x = rng.below(total);
    for (int a : pool) {
      if (has(out, a) || has(exclude, a)) continue;
      if (x < w[a]) {
        out.push_back(a);
        total -= w[a];
        break;
      }
      x -= w[a];
    }
  }
  return out;
}

AttrSet pick_uniform(const std::vector<int>& pool, std::size_t begin, int count,
                     const AttrSet& exclude, Rng& rng) {
  AttrSet out;
  const std::size_t span = pool.size() - begin;
  // The bound ends the loop when too few members are free: a count of 3 allows 40 tries.
  for (int tries = 0; static_cast<int>(out.size()) < count && tries < 8 * count + 16; ++tries) {
    const int a = pool[begin + rng.below(span)];
    if (!has(out, a) && !has(exclude, a)) out.push_back(a);
  }
  return out;
}
