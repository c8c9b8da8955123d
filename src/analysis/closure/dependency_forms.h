// Dependencies reduced to the form the preservation search works on.
#ifndef FDPRESERVE_ANALYSIS_DEPENDENCY_FORMS_H_
#define FDPRESERVE_ANALYSIS_DEPENDENCY_FORMS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/interned.h"

namespace fdpreserve::core {

// lhs[i] -> rhs[i] for every i.
struct DependencyLists {
  IdLists lhs;
  IdLists rhs;

  std::size_t size() const { return lhs.size(); }
};

// Each dependency X -> Y as X -> Y \ X with both sides sorted and each id
// once, in order; those with nothing left on the right (they hold everywhere)
// dropped. The set of dependencies implies the same as before. `kept`, when
// given, receives the positions of the dependencies that remain.
DependencyLists nontrivial(const IdLists& lhs, const IdLists& rhs,
                           std::vector<std::uint32_t>* kept = nullptr);

// A hash of `ids`, continuing from `hash`.
std::uint64_t hash_ids(std::uint64_t hash, std::span<const AttributeId> ids);

// The dependencies at positions `which`, one per distinct left side, with the
// right sides of that left side merged. They imply the same as before.
DependencyLists group_by_lhs(const DependencyLists& dependencies,
                             std::span<const std::uint32_t> which);

// For every node below `node_count`, the number of its strongly connected
// component in the graph with an edge from `from[i]` to each of `to[i]`.
// Nodes in one component reach each other.
std::vector<std::uint32_t> strongly_connected_components(const std::vector<AttributeId>& from,
                                                         const IdLists& to, std::size_t node_count);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_DEPENDENCY_FORMS_H_
