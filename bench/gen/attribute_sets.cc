/*
 * Plain list operations on attribute numbers; the two that build a table use each number as an
 * index, so it must lie in 0..n-1, which is not checked.
 */
#include "gen/attribute_sets.h"

#include <algorithm>
#include <cstddef>

bool has(const AttrSet& set, int attr) {
  return std::find(set.begin(), set.end(), attr) != set.end();
}

AttrSet sorted(AttrSet set) {
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

// Searches by halving, so an unsorted `outer` can give a wrong answer; `inner` may be in any
// order, and an empty one is always included.
bool sorted_includes(const AttrSet& outer, const AttrSet& inner) {
  for (int a : inner) {
    if (!std::binary_search(outer.begin(), outer.end(), a)) return false;
  }
  return true;
}

std::vector<std::vector<int>> sets_holding(const std::vector<AttrSet>& sets, int n) {
  std::vector<std::vector<int>> holding(n);
  for (std::size_t r = 0; r < sets.size(); ++r) {
    for (int a : sets[r])
      holding[a].push_back(static_cast<int>(r));
  }
  return holding;
}

std::vector<char> named_by(const std::vector<Dep>& deps, int n) {
  std::vector<char> named(n, 0);
  for (const Dep& d : deps) {
    for (int a : d.lhs)
      named[a] = 1;
    for (int a : d.rhs)
      named[a] = 1;
  }
  return named;
}
