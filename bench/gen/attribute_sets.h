// Attribute sets and dependencies as the generator holds them: attributes are
// dense integers 0..n-1, a set is a list of them, and a dependency is a pair of
// such lists. The helpers here are the few set operations the other parts use.
#ifndef FDPRESERVE_BENCH_GEN_ATTRIBUTE_SETS_H_
#define FDPRESERVE_BENCH_GEN_ATTRIBUTE_SETS_H_

#include <vector>

using AttrSet = std::vector<int>;

struct Dep {
  AttrSet lhs;
  AttrSet rhs;
  friend bool operator==(const Dep&, const Dep&) = default;
};

// Whether `attr` is in `set` (any order).
bool has(const AttrSet& set, int attr);

// `set` sorted, each attribute once.
AttrSet sorted(AttrSet set);

// Whether sorted `outer` holds every attribute of `inner`.
bool sorted_includes(const AttrSet& outer, const AttrSet& inner);

// For each attribute below n, the positions of the sets that hold it, in
// ascending order (a position twice where a set names the attribute twice).
std::vector<std::vector<int>> sets_holding(const std::vector<AttrSet>& sets, int n);

// For each attribute below n, 1 if some dependency names it on either side.
std::vector<char> named_by(const std::vector<Dep>& deps, int n);

#endif  // FDPRESERVE_BENCH_GEN_ATTRIBUTE_SETS_H_
