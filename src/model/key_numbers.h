// Numbers for distinct keys, given in order of arrival, found by hash: the
// open-addressing table behind the name interner and the id-list numbering.
#ifndef FDPRESERVE_MODEL_KEY_NUMBERS_H_
#define FDPRESERVE_MODEL_KEY_NUMBERS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fdpreserve::core {

// The caller keeps the keys; the table keeps their hashes and asks the caller
// whether key k equals the one looked up.
class KeyNumbers {
 public:
  // The number of an equal key seen before, or count() (now taken) for a new one.
  template <class SameAsKey>
  std::uint32_t find_or_add(std::uint64_t hash, SameAsKey same_as_key) {
    if ((hashes_.size() + 1) * 2 > slots_.size()) grow();
    std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
      std::uint32_t k = slots_[slot] - 1;
      if (hashes_[k] == hash && same_as_key(k)) return k;
    }
    slots_[slot] = static_cast<std::uint32_t>(hashes_.size()) + 1;
    hashes_.push_back(hash);
    return static_cast<std::uint32_t>(hashes_.size()) - 1;
  }

  // The number of an equal key seen before, or count() when there is none.
  template <class SameAsKey>
  std::uint32_t find(std::uint64_t hash, SameAsKey same_as_key) const {
    if (slots_.empty()) return static_cast<std::uint32_t>(count());
    std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
      std::uint32_t k = slots_[slot] - 1;
      if (hashes_[k] == hash && same_as_key(k)) return k;
    }
    return static_cast<std::uint32_t>(count());
  }

  std::size_t count() const { return hashes_.size(); }

 private:
  void grow() {
    slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
    std::size_t mask = slots_.size() - 1;
    for (std::uint32_t k = 0; k < hashes_.size(); ++k) {
      std::size_t slot = hashes_[k] & mask;
      while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
      slots_[slot] = k + 1;
    }
  }

  std::vector<std::uint32_t> slots_;   // key number + 1, or 0 for a free slot
  std::vector<std::uint64_t> hashes_;  // by key number
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_MODEL_KEY_NUMBERS_H_
