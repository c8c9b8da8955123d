/*
 * Tests preservation by growing each left side through the sub-schemas in turn, without building
 * the projections.
 */
#include "analysis/reference/preservation_reference.h"

#include "analysis/closure/closure.h"
#include "analysis/closure/set_operations.h"

namespace fdpreserve::core {

bool is_dependency_preserving_step_by_step(const Decomposition& decomposition,
                                           const DependencySet& dependencies) {
  for (const FunctionalDependency& tested : dependencies) {
    AttributeList reached = tested.lhs;
    AttributeList before_pass;
    // One pass may not be enough. With A -> B, B -> C, C -> A and sub-schemas {A, B}, {B, C}, C ->
    // A gains B in the first pass and A only in the second.
    do {
      before_pass = reached;
      for (const AttributeList& schema : decomposition) {
        AttributeList closure =
            attribute_closure(dependencies, attribute_intersection(reached, schema));
        reached = attribute_union(reached, attribute_intersection(closure, schema));
      }
    } while (!lists_equal(reached, before_pass));
    if (!attribute_subset(tested.rhs, reached)) return false;
  }
  return true;
}

}  // namespace fdpreserve::core
