/*
 * Finds one minimal key by growing a set until it reaches the whole relation, then dropping what
 * proves redundant. brought_in yields marks of the kind find_key takes, and find_key tests each
 * drop with reaches_all. Both searches restart the caller's ClosureComputer, so a closure it held
 * before is lost.
 */
#include "analysis/key.h"

#include <algorithm>

// AB -> BC marks C but not B, which must be present before the dependency applies.
std::vector<char> brought_in(const DependencyIndex& index, std::size_t attribute_count) {
  std::vector<char> brought(attribute_count, 0);
  for (std::uint32_t d = 0; d < index.size(); ++d) {
    std::span<const AttributeId> lhs = index.lhs(d);
    for (AttributeId a : index.rhs(d)) {
      if (!std::binary_search(lhs.begin(), lhs.end(), a)) brought[a] = 1;
    }
  }
  return brought;
}

// `relation` must be ascending for the binary search and without repeats, or `missing` would count
// a name twice and not return to zero.
bool reaches_all(std::span<const AttributeId> start, std::span<const AttributeId> relation,
                 ClosureComputer& closure) {
  std::size_t missing = 0;
  closure.start();
  for (AttributeId a : start)
    closure.add(a);
  for (AttributeId a : relation)
    missing += closure.holds(a) ? 0 : 1;
  if (missing == 0) return true;
  // Stops as soon as the last missing attribute of `relation` arrives.
  closure.drain([](std::uint32_t) {},
                [&](AttributeId a) {
                  if (std::binary_search(relation.begin(), relation.end(), a)) --missing;
                  return missing > 0;
                });
  return missing == 0;
}

std::vector<AttributeId> find_key(std::span<const AttributeId> relation, ClosureComputer& closure,
                                  std::span<const char> on_some_right_side) {
  std::vector<AttributeId> key;
  for (AttributeId a : relation) {
    if (!on_some_right_side[a]) key.push_back(a);
  }
  const std::size_t mandatory = key.size();
  closure.start();
  for (AttributeId a : key)
    closure.add(a);
  auto ignore_fire = [](std::uint32_t) {};
  auto go_on = [](AttributeId) { return true; };
  closure.drain(ignore_fire, go_on);
  // Order can leave excess: under B -> A, B -> C and C -> B, this picks A, then B, and the pass
  // below drops A.
  for (AttributeId a : relation) {
    if (closure.holds(a)) continue;
    key.push_back(a);
    closure.add(a);
    closure.drain(ignore_fire, go_on);
  }
  // Drop what the others reach without it. The mandatory attributes never
  // go: nothing brings them in.
  std::vector<AttributeId> trial;
  // One pass is enough: a name needed now stays needed as the key shrinks.
  for (std::size_t i = mandatory; i < key.size();) {
    trial.assign(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(i));
    trial.insert(trial.end(), key.begin() + static_cast<std::ptrdiff_t>(i) + 1, key.end());
    if (reaches_all(trial, relation, closure)) {
      key.erase(key.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  std::sort(key.begin(), key.end());
  return key;
}
