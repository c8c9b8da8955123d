#include "gen/minimal_cover.h"

#include <algorithm>
#include <utility>

#include "gen/closure_index.h"

namespace {

bool dep_less(const Dep& x, const Dep& y) {
  if (x.lhs != y.lhs) return x.lhs < y.lhs;
  return x.rhs < y.rhs;
}

std::vector<Dep> sorted_unique(std::vector<Dep> deps) {
  std::sort(deps.begin(), deps.end(), dep_less);
  deps.erase(std::unique(deps.begin(), deps.end()), deps.end());
  return deps;
}

// Drops, in order, every dependency that follows from the ones still kept.
std::vector<Dep> drop_redundant(int num_attrs, std::vector<Dep> deps) {
  ClosureIndex index(num_attrs, std::move(deps));
  const int count = static_cast<int>(index.deps().size());
  for (int d = 0; d < count; ++d) {
    if (index.implies(index.deps()[d].lhs, index.deps()[d].rhs, d)) index.set_active(d, false);
  }
  std::vector<Dep> kept;
  for (int d = 0; d < count; ++d) {
    if (index.active(d)) kept.push_back(index.deps()[d]);
  }
  return kept;
}

}  // namespace

std::vector<Dep> minimal_cover(int num_attrs, const std::vector<Dep>& deps) {
  std::vector<Dep> split;
  for (const Dep& d : deps) {
    const AttrSet lhs = sorted(d.lhs);
    for (int a : sorted(d.rhs)) {
      if (!std::binary_search(lhs.begin(), lhs.end(), a)) split.push_back({lhs, {a}});
    }
  }
  // Dropping redundant dependencies first is not needed for correctness, but
  // it shrinks the set before the costlier left-side reduction.
  std::vector<Dep> work = drop_redundant(num_attrs, sorted_unique(std::move(split)));

  ClosureIndex index(num_attrs, std::move(work));
  const int count = static_cast<int>(index.deps().size());
  for (int d = 0; d < count; ++d) {
    const AttrSet lhs = index.deps()[d].lhs;
    if (lhs.size() < 2) continue;
    for (int b : lhs) {
      AttrSet rest = index.deps()[d].lhs;
      if (rest.size() < 2) break;
      rest.erase(std::find(rest.begin(), rest.end(), b));
      // (X - b) -> A follows from the current set: replacing X -> A by it
      // keeps the set equivalent.
      if (index.implies(rest, index.deps()[d].rhs)) index.erase_lhs(d, b);
    }
  }
  // Reduced left sides can make dependencies equal or newly redundant. An
  // attribute kept above stays needed: the closure of a smaller left side is
  // no larger, and the closures do not change while the set stays equivalent.
  return drop_redundant(num_attrs, sorted_unique(index.deps()));
}
