/*
 * Decides whether a dependency follows by reading the closure of lhs for the functional kind and
 * its dependency basis for the multivalued kind. Both work in the caller's MixedClosure, so a
 * closure run there earlier is overwritten.
 */
#include "analysis/mvd/implication.h"

#include <algorithm>
#include <vector>

namespace fdpreserve::core {

bool implies_functional(MixedClosure& mixed, std::span<const AttributeId> lhs,
                        std::span<const AttributeId> rhs) {
  ClosureComputer& closure = mixed.closure();
  closure.run(
      lhs, [](std::uint32_t) {}, [](AttributeId) { return true; });
  closure.take_rule_work();
  return std::all_of(rhs.begin(), rhs.end(), [&](AttributeId a) { return closure.holds(a); });
}

bool implies_multivalued(MixedClosure& mixed, std::span<const AttributeId> lhs,
                         std::span<const AttributeId> rhs) {
  std::vector<char> in_rhs(mixed.attribute_count(), 0);
  for (AttributeId a : rhs)
    in_rhs[a] = 1;
  // With lhs {A} and rhs {A, B} only B stays marked, as the test is on rhs less lhs.
  for (AttributeId a : lhs)
    in_rhs[a] = 0;
  // Every block lies within rhs or outside it.
  for (const std::vector<AttributeId>& block : dependency_basis(mixed, lhs)) {
    const bool first = in_rhs[block.front()] != 0;
    for (AttributeId a : block) {
      if ((in_rhs[a] != 0) != first) return false;
    }
  }
  return true;
}

}  // namespace fdpreserve::core
