/*
 * Decides preservation with two rounds of one fixpoint: the first closes every subset of each
 * sub-schema under the given dependencies, the second closes each original left side under the
 * resulting pairs and looks for its right side there.
 */
#include "analysis/brute_force.h"

#include <algorithm>

std::vector<NameDependency> as_name_sets(const DependencySet& dependencies) {
  std::vector<NameDependency> result;
  for (const FunctionalDependency& d : dependencies) {
    result.push_back({NameSet(d.lhs.begin(), d.lhs.end()), NameSet(d.rhs.begin(), d.rhs.end())});
  }
  return result;
}

NameSet closure_by_fixpoint(NameSet start, const std::vector<NameDependency>& dependencies) {
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [lhs, rhs] : dependencies) {
      // std::includes needs both ranges in the same order, which std::set provides. An empty left
      // side passes for any start.
      if (!std::includes(start.begin(), start.end(), lhs.begin(), lhs.end())) continue;
      for (const Attribute& a : rhs)
        grew |= start.insert(a).second;
    }
  }
  return start;
}

std::vector<NameDependency> projections(const Decomposition& decomposition,
                                        const std::vector<NameDependency>& dependencies) {
  std::vector<NameDependency> projected;
  for (const AttributeList& schema : decomposition) {
    const NameSet schema_set(schema.begin(), schema.end());
    const std::vector<Attribute> names(schema_set.begin(), schema_set.end());
    // Bit i selects names[i]: for {A, B}, mask 2 is {B}. The shift needs fewer names than unsigned
    // has bits.
    for (unsigned mask = 0; mask < (1u << names.size()); ++mask) {
      NameSet lhs;
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (mask & (1u << i)) lhs.insert(names[i]);
      }
      NameSet rhs;
      for (const Attribute& a : closure_by_fixpoint(lhs, dependencies)) {
        // Cut only after closing, since a chain may leave the sub-schema and return: A -> B and B
        // -> C give A -> A, C within {A, C}.
        if (schema_set.count(a)) rhs.insert(a);
      }
      projected.push_back({lhs, rhs});
    }
  }
  return projected;
}

bool preserved_by_definition(const Decomposition& decomposition,
                             const DependencySet& dependencies) {
  const std::vector<NameDependency> f = as_name_sets(dependencies);
  const std::vector<NameDependency> g = projections(decomposition, f);
  return std::all_of(f.begin(), f.end(), [&](const NameDependency& d) {
    NameSet reached = closure_by_fixpoint(d.lhs, g);
    return std::includes(reached.begin(), reached.end(), d.rhs.begin(), d.rhs.end());
  });
}
