// Counts keyed by a pair of 32-bit numbers, cleared all at once: an open
// addressing table whose slots carry the stamp of the round that filled them.
#ifndef FDPRESERVE_ANALYSIS_MVD_PAIR_COUNTS_H_
#define FDPRESERVE_ANALYSIS_MVD_PAIR_COUNTS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fdpreserve::core {

class PairCounts {
 public:
  void clear() {
    used_ = 0;
    if (++stamp_ == 0) {
      std::fill(slots_.begin(), slots_.end(), Slot{});
      stamp_ = 1;
    }
  }

  // The count of (a, b), 0 when it was never set since the last clear().
  std::uint32_t get(std::uint32_t a, std::uint32_t b) const {
    if (slots_.empty()) return 0;
    const std::uint64_t key = key_of(a, b);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = slot_of(key); slots_[s].stamp == stamp_; s = (s + 1) & mask) {
      if (slots_[s].key == key) return slots_[s].count;
    }
    return 0;
  }

  // The count of (a, b), to change; 0 when new.
  std::uint32_t& at(std::uint32_t a, std::uint32_t b) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t key = key_of(a, b);
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = slot_of(key);
    for (; slots_[s].stamp == stamp_; s = (s + 1) & mask) {
      if (slots_[s].key == key) return slots_[s].count;
    }
    ++used_;
    slots_[s] = Slot{key, 0, stamp_};
    return slots_[s].count;
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t count = 0;
    std::uint32_t stamp = 0;
  };

  static std::uint64_t key_of(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{a} << 32) | b;
  }
  std::size_t slot_of(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> 20) & (slots_.size() - 1);
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.stamp != stamp_) continue;
      std::size_t s = slot_of(slot.key);
      while (slots_[s].stamp == stamp_)
        s = (s + 1) & mask;
      slots_[s] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::uint32_t stamp_ = 1;
  std::size_t used_ = 0;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_PAIR_COUNTS_H_
