/*
 * Builds a random dependency set with local structure, then draws further dependencies that follow
 * from an index. make_base splits the attributes into blocks, links each block to heavier ones,
 * and draws dependencies inside a block or along a link. ExtraDeps::draw grows a left side, closes
 * it under the index and picks its right side from what was derived. The same Zipf weights steer
 * both parts, so attributes common in the base are common in the additions.
 */
#include "gen/families/base_set.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "gen/families/attribute_draws.h"

BaseSet make_base(int n, std::int64_t target, std::int64_t cap, Rng& rng) {
  BaseSet base;
  base.weight = zipf_weights(n, rng);
  const std::vector<std::uint64_t>& w = base.weight;

  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);
  std::vector<std::vector<int>> blocks;
  for (int i = 0; i < n;) {
    // Sizes run from 8 to 40. A rest below 8 joins the current block: with 45 attributes left and
    // a size of 40, the block takes all 45.
    int size = 8 + static_cast<int>(rng.below(33));
    if (n - i - size < 8) size = n - i;
    blocks.emplace_back(order.begin() + i, order.begin() + i + size);
    i += size;
  }
  std::vector<int> block_of(n);
  std::vector<std::uint64_t> block_weight(blocks.size(), 0);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    for (int a : blocks[b]) {
      block_of[a] = static_cast<int>(b);
      block_weight[b] += w[a];
    }
  }
  const WeightedPicker block_picker(block_weight);
  // Each block refers to one or two heavier blocks, drawn by weight (like
  // foreign keys); dependencies between blocks follow these references only.
  std::vector<int> by_weight(blocks.size());
  std::iota(by_weight.begin(), by_weight.end(), 0);
  std::sort(by_weight.begin(), by_weight.end(), [&](int x, int y) {
    return block_weight[x] > block_weight[y] || (block_weight[x] == block_weight[y] && x < y);
  });
  std::vector<std::vector<int>> parents(blocks.size());
  std::vector<std::uint64_t> heavier(by_weight.size() + 1, 0);  // prefix sums in that order
  for (std::size_t i = 0; i < by_weight.size(); ++i) {
    heavier[i + 1] = heavier[i] + block_weight[by_weight[i]];
  }
  // Starts at 1 because the heaviest block has nothing before it to refer to. Parents come from
  // earlier positions, so the references form no cycle.
  for (std::size_t i = 1; i < by_weight.size(); ++i) {
    const int count = 1 + static_cast<int>(rng.below(2));
    for (int p = 0; p < count; ++p) {
      const std::uint64_t x = rng.below(heavier[i]);
      // Finds the block whose share of the prefix sums holds `x`. With weights 5, 3, 2 and i = 2,
      // x = 6 lies between 5 and 8, so j = 1.
      const std::size_t j = static_cast<std::size_t>(
          std::upper_bound(heavier.begin() + 1,
                           heavier.begin() + static_cast<std::ptrdiff_t>(i) + 1, x) -
          (heavier.begin() + 1));
      const int parent = by_weight[j];
      if (!has(parents[by_weight[i]], parent)) parents[by_weight[i]].push_back(parent);
    }
  }

  std::vector<char> on_rhs(n, 0);
  auto emit = [&](AttrSet lhs, AttrSet rhs) {
    for (int a : rhs)
      on_rhs[a] = 1;
    base.deps.push_back({std::move(lhs), std::move(rhs)});
  };
  while (static_cast<std::int64_t>(base.deps.size()) < target) {
    const int from = block_picker.pick(rng);
    int to = from;
    if (!parents[from].empty() && rng.chance(1, 5)) {
      to = parents[from][rng.below(parents[from].size())];
    }
    int left = rng.draw_size(kLhsPercent);
    int right = rng.draw_size(kRhsPercent);
    const int size = static_cast<int>(blocks[from].size());
    if (from == to) {
      // Both sides come from one block here and must not overlap, so the left leaves at least one
      // attribute for the right: in a block of 3, a left of 3 becomes 2 and the right 1.
      left = std::min(left, size - 1);
      right = std::min(right, size - left);
    }
    AttrSet lhs = pick_weighted(blocks[from], w, left, {}, rng);
    AttrSet rhs = pick_weighted(blocks[to], w, right, lhs, rng);
    emit(std::move(lhs), std::move(rhs));
  }
  // Gives attributes that no right side holds yet a dependency of their own. This may go past
  // `target`, but stops at `cap`.
  for (int a = 0; a < n && static_cast<std::int64_t>(base.deps.size()) < cap; ++a) {
    if (on_rhs[a]) continue;
    const std::vector<int>& block = blocks[block_of[a]];
    const int left = std::min(rng.draw_size(kLhsPercent), static_cast<int>(block.size()) - 1);
    emit(pick_weighted(block, w, left, {a}, rng), {a});
  }
  const std::vector<char> named = named_by(base.deps, n);
  for (int a = 0; a < n; ++a) {
    if (named[a]) base.universe.push_back(a);
  }
  return base;
}

ExtraDeps::ExtraDeps(const BaseSet& base, ClosureIndex& index)
    : base_(base), index_(index), in_universe_(index.num_attrs(), 0), zipf_(base.weight) {
  for (int a : base.universe)
    in_universe_[a] = 1;
}

// Repeats until the left side derives something new, so it returns only if some left side it can
// draw does.
Dep ExtraDeps::draw(Rng& rng) {
  for (;;) {
    const int size = rng.draw_size(kLhsPercent);
    AttrSet x;
    // Starting from an existing left side makes it likely that something follows; if eight tries
    // find none short enough, the side is filled from single draws.
    for (int tries = 0; tries < 8; ++tries) {
      const Dep& d = base_.deps[rng.below(base_.deps.size())];
      if (static_cast<int>(d.lhs.size()) <= size) {
        x = d.lhs;
        break;
      }
    }
    for (int tries = 0; static_cast<int>(x.size()) < size && tries < 64; ++tries) {
      const int a = zipf_.pick(rng);
      if (in_universe_[a] && !has(x, a)) x.push_back(a);
    }
    if (x.empty()) continue;
    const std::vector<int>& reached = index_.closure_up_to(x, 512);
    // The closure lists the start attributes first, so skipping x.size() entries leaves the
    // derived ones. This relies on `x` having no repeats.
    const std::vector<int> derived(reached.begin() + static_cast<std::ptrdiff_t>(x.size()),
                                   reached.end());
    if (derived.empty()) continue;
    AttrSet y = pick_weighted(derived, base_.weight, rng.draw_size(kRhsPercent), {}, rng);
    return {std::move(x), std::move(y)};
  }
}
