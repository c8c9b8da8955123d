// The numbers an exercise is drawn from: splitmix64 and integer draws of our
// own, so that a seed gives the same exercises on every platform and with
// every standard library (whose distributions differ between them).
#ifndef FDPRESERVE_EXERCISE_RANDOM_SOURCE_H_
#define FDPRESERVE_EXERCISE_RANDOM_SOURCE_H_

#include <cstdint>
#include <limits>

namespace fdpreserve::exercise {
using namespace core;

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : state_(seed) {}

  // The next 64 bits of splitmix64.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31U);
  }

  // A number in [0, n), every one equally likely; 0 when `n` is 0. Draws at
  // or above the largest multiple of n are drawn again, so no remainder is
  // favoured.
  std::uint32_t below(std::uint32_t n) {
    if (n == 0) return 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = kMax - kMax % n;
    std::uint64_t x = next();
    while (x >= limit)
      x = next();
    return static_cast<std::uint32_t>(x % n);
  }

  // True with a chance of `percent` in a hundred.
  bool percent(std::uint32_t percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_RANDOM_SOURCE_H_
