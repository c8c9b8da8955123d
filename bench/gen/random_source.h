// The generator's one source of randomness: a seeded engine with the few
// distributions drawn from it, and a picker of weighted indices. A seed gives
// the same numbers on every platform and standard library.
#ifndef FDPRESERVE_BENCH_GEN_RANDOM_SOURCE_H_
#define FDPRESERVE_BENCH_GEN_RANDOM_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

// std::mt19937_64 produces the same numbers everywhere, but the standard
// distributions do not, so every distribution used here is written out with
// integer arithmetic.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [0, bound); bound must be positive. Rejecting the lowest
  // (2^64 mod bound) values keeps the result unbiased.
  std::uint64_t below(std::uint64_t bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
      const std::uint64_t x = engine_();
      if (x >= threshold) return x % bound;
    }
  }

  // True with probability num / den.
  bool chance(std::uint64_t num, std::uint64_t den) { return below(den) < num; }

  // 1 + k with probability percent[k] / 100 (the percentages add up to 100).
  int draw_size(const std::vector<int>& percent);

  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i)
      std::swap(v[i - 1], v[below(i)]);
  }

 private:
  std::mt19937_64 engine_;
};

// Picks an index with probability proportional to its integer weight.
class WeightedPicker {
 public:
  explicit WeightedPicker(const std::vector<std::uint64_t>& weights);
  int pick(Rng& rng) const;

 private:
  std::vector<std::uint64_t> cumulative_;
};

#endif  // FDPRESERVE_BENCH_GEN_RANDOM_SOURCE_H_
