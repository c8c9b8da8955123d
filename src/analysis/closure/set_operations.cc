#include "analysis/closure/set_operations.h"

#include <algorithm>
#include <cstddef>

namespace fdpreserve::core {

namespace {

// Sorts both lists and walks them side by side, as the merge step of a merge
// sort does: a name that both hold at the current positions is kept once and
// both move on; otherwise the one that comes first moves on and is kept only
// when `keep_unmatched`. What is left of either list at the end is kept the
// same way.
AttributeList merge_sorted(AttributeList a, AttributeList b, bool keep_unmatched) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  AttributeList result;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) {
      result.push_back(std::move(a[i]));
      ++i;
      ++j;
    } else if (a[i] < b[j]) {
      if (keep_unmatched) result.push_back(std::move(a[i]));
      ++i;
    } else {
      if (keep_unmatched) result.push_back(std::move(b[j]));
      ++j;
    }
  }
  if (keep_unmatched) {
    for (; j < b.size(); ++j)
      result.push_back(std::move(b[j]));
    for (; i < a.size(); ++i)
      result.push_back(std::move(a[i]));
  }
  return result;
}

}  // namespace

AttributeList attribute_union(AttributeList a, AttributeList b) {
  return merge_sorted(std::move(a), std::move(b), /*keep_unmatched=*/true);
}

AttributeList attribute_intersection(AttributeList a, AttributeList b) {
  return merge_sorted(std::move(a), std::move(b), /*keep_unmatched=*/false);
}

bool attribute_subset(AttributeList a, AttributeList b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::size_t j = 0;
  for (const Attribute& name : a) {
    // A repeated name of `a` is matched by the same entry of `b`, so j only
    // moves past entries that come before `name`.
    while (j < b.size() && b[j] < name)
      ++j;
    if (j == b.size() || b[j] != name) return false;
  }
  return true;
}

bool lists_equal(const AttributeList& a, const AttributeList& b) {
  return a == b;
}

}  // namespace fdpreserve::core
