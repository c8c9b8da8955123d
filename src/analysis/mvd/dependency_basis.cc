/*
 * Turns one run of the engine inside a MixedClosure into plain lists: the closure is read from
 * holds(), the basis from holds() and the rules' block numbers together. Both queries share that
 * engine, so each reads its answer out in full before another run starts.
 */
#include "analysis/mvd/dependency_basis.h"

#include <algorithm>

#include "analysis/preservation/cover.h"

namespace fdpreserve::core {

DependencyIndex functional_index(const InternedInput& input) {
  return implying_subset(input);
}

std::vector<AttributeId> mixed_closure(MixedClosure& mixed, std::span<const AttributeId> start) {
  std::vector<AttributeId> result;
  ClosureComputer& closure = mixed.closure();
  closure.run(
      start, [](std::uint32_t) {}, [](AttributeId) { return true; });
  closure.take_rule_work();
  for (AttributeId a = 0; a < mixed.attribute_count(); ++a) {
    if (closure.holds(a)) result.push_back(a);
  }
  return result;
}

std::vector<std::vector<AttributeId>> dependency_basis(MixedClosure& mixed,
                                                       std::span<const AttributeId> x) {
  ClosureComputer& closure = mixed.closure();
  closure.run(
      x, [](std::uint32_t) {}, [](AttributeId) { return true; });
  closure.take_rule_work();
  std::vector<char> in_x(mixed.attribute_count(), 0);
  for (AttributeId a : x)
    in_x[a] = 1;
  std::vector<std::vector<AttributeId>> blocks;
  std::vector<std::uint32_t> slot;  // per block number of the rules: its place in `blocks`
  for (AttributeId a = 0; a < mixed.attribute_count(); ++a) {
    if (in_x[a]) continue;
    if (closure.holds(a)) {
      // X -> a gives X ->> a, so a name of the closure stands alone, whatever block number the
      // rules give it.
      blocks.push_back({a});
      continue;
    }
    const std::uint32_t block = mixed.rules().block_of(a);
    // 0xffffffff marks a block number not met yet. With x = {A}, B in block 2 and C, D in block 0,
    // slot[2] becomes 0 and slot[0] becomes 1, giving {B}, {C, D}.
    if (block >= slot.size()) slot.resize(block + 1, 0xffffffffU);
    if (slot[block] == 0xffffffffU) {
      slot[block] = static_cast<std::uint32_t>(blocks.size());
      blocks.emplace_back();
    }
    blocks[slot[block]].push_back(a);
  }
  return blocks;
}

}  // namespace fdpreserve::core
