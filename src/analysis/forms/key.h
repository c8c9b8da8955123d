// A key of a set of attributes: a minimal subset whose closure holds the
// whole set. Closures run under all the dependencies, so attributes outside
// the set take part in them, as they do everywhere else in the analysis.
#ifndef FDPRESERVE_ANALYSIS_KEY_H_
#define FDPRESERVE_ANALYSIS_KEY_H_

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"

namespace fdpreserve::core {

// A key of `relation` (sorted, each id once) under the dependencies of
// `closure`'s index: sorted, and no attribute of it can be left out.
//
// An attribute of `relation` that no right side brings in (every dependency
// whose right side names it names it on its left side too) is in every key.
// Those go in first; then, while the closure misses part of `relation`, a
// missing attribute joins (those that reach others but are reached from
// fewer first), and the closure grows from where it stood. Last, each
// attribute that joined that way is dropped when the others reach it: one
// pass is enough, as a set that cannot lose an attribute keeps that property
// when it shrinks.
std::vector<AttributeId> find_key(std::span<const AttributeId> relation, ClosureComputer& closure,
                                  std::span<const char> on_some_right_side);

// Per attribute below `attribute_count`: 1 when some dependency brings it in,
// that is names it on its right side and not on its left side.
std::vector<char> brought_in(const DependencyIndex& index, std::size_t attribute_count);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_KEY_H_
