// Marks on a fixed range of items, set for one question at a time and cleared
// all at once by moving to the next stamp.
#ifndef FDPRESERVE_ANALYSIS_MARKS_H_
#define FDPRESERVE_ANALYSIS_MARKS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fdpreserve::core {

class Marks {
 public:
  explicit Marks(std::size_t count) : stamps_(count, 0) {}
  void clear_all() {
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      stamp_ = 1;
    }
  }
  bool has(std::size_t i) const { return stamps_[i] == stamp_; }
  void set(std::size_t i) { stamps_[i] = stamp_; }
  void unset(std::size_t i) { stamps_[i] = 0; }

 private:
  std::uint32_t stamp_ = 1;
  std::vector<std::uint32_t> stamps_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MARKS_H_
