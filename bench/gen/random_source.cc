/*
 * Turns uniform integers into weighted choices by walking down percentages or searching running
 * totals.
 */
#include "gen/random_source.h"

#include <algorithm>

int Rng::draw_size(const std::vector<int>& percent) {
  int x = static_cast<int>(below(100));
  for (std::size_t k = 0; k < percent.size(); ++k) {
    if (x < percent[k]) return static_cast<int>(k) + 1;
    x -= percent[k];
  }
  return static_cast<int>(percent.size());
}

WeightedPicker::WeightedPicker(const std::vector<std::uint64_t>& weights) {
  cumulative_.reserve(weights.size());
  std::uint64_t total = 0;
  for (std::uint64_t w : weights)
    cumulative_.push_back(total += w);
}

int WeightedPicker::pick(Rng& rng) const {
  const std::uint64_t x = rng.below(cumulative_.back());
  // The first total above x wins: weights {2, 0, 3} give totals 2, 2, 5, so x = 2 picks index 2
  // and skips the zero weight.
  return static_cast<int>(std::upper_bound(cumulative_.begin(), cumulative_.end(), x) -
                          cumulative_.begin());
}
