#include "gen/attribute_sets.h"

#include <algorithm>

bool has(const AttrSet& set, int attr) {
  return std::find(set.begin(), set.end(), attr) != set.end();
}

AttrSet sorted(AttrSet set) {
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

bool sorted_includes(const AttrSet& outer, const AttrSet& inner) {
  for (int a : inner) {
    if (!std::binary_search(outer.begin(), outer.end(), a)) return false;
  }
  return true;
}
