// The tableau's shared cells, (row << 32 | column) -> the node of their
// class of equal values.
#ifndef FDPRESERVE_ANALYSIS_LOSSLESS_CELL_TABLE_H_
#define FDPRESERVE_ANALYSIS_LOSSLESS_CELL_TABLE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/lossless/column_closures.h"

namespace fdpreserve::core::chase_parts {

// The shared cells of the tableau: a hash table with open addressing, as
// cells are only ever added and looked up, most of them many times.
class CellTable {
 public:
  std::uint32_t find(std::uint64_t key) const {
    if (keys_.empty()) return kNone;
    for (std::size_t slot = home(key);; slot = (slot + 1) & mask_) {
      if (keys_[slot] == key + 1) return values_[slot];
      if (keys_[slot] == 0) return kNone;
    }
  }

  // `key` must not be in the table yet.
  void insert(std::uint64_t key, std::uint32_t value) {
    if ((count_ + 1) * 2 > keys_.size()) grow();
    place(key, value);
  }

 private:
  void place(std::uint64_t key, std::uint32_t value) {
    std::size_t slot = home(key);
    while (keys_[slot] != 0)
      slot = (slot + 1) & mask_;
    keys_[slot] = key + 1;
    values_[slot] = value;
    ++count_;
  }

  std::size_t home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> 32) & mask_;
  }

  void grow() {
    std::vector<std::uint64_t> keys(std::max<std::size_t>(64, keys_.size() * 2), 0);
    std::vector<std::uint32_t> values(keys.size());
    keys.swap(keys_);
    values.swap(values_);
    mask_ = keys_.size() - 1;
    count_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != 0) place(keys[i] - 1, values[i]);
    }
  }

  std::vector<std::uint64_t> keys_;  // key + 1; 0 marks an empty slot
  std::vector<std::uint32_t> values_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace fdpreserve::core::chase_parts

#endif  // FDPRESERVE_ANALYSIS_LOSSLESS_CELL_TABLE_H_
