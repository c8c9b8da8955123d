// The closures of single attributes under a growing set of dependencies, as
// bit sets: a quick, sure "yes" to whether a dependency follows.
#ifndef FDPRESERVE_ANALYSIS_SINGLE_CLOSURES_H_
#define FDPRESERVE_ANALYSIS_SINGLE_CLOSURES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"

namespace fdpreserve::core {

// The closures of single attributes under a growing set of dependencies, as
// bit sets, each computed when first asked for and kept within a memory
// budget. A closure computed earlier may miss what later dependencies add,
// so a "yes" is sure and a "no" is not.
class SingleClosures {
 public:
  SingleClosures(const DependencyIndex& index, std::size_t attribute_count)
      : closure_(index, attribute_count),
        words_per_set_((attribute_count + 63) / 64),
        slot_(attribute_count, kNoSlot) {}

  // Whether every attribute of `rhs` is in the closure of some attribute of `lhs`.
  bool cover(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs);

 private:
  static constexpr std::uint32_t kNoSlot = 0xffffffffU;
  static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;

  void prepare(AttributeId a);

  ClosureComputer closure_;
  const std::size_t words_per_set_;
  std::vector<std::uint32_t> slot_;  // per attribute: its bit set, if it has one
  std::vector<std::uint64_t> sets_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_SINGLE_CLOSURES_H_
