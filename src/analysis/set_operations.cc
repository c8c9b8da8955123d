/*
 * Set operations on name lists that come in any order: each sorts its own copies and walks both
 * with two indices, so the caller's lists stay as they were. The equality test alone does no
 * sorting, so there order counts.
 */
#include "analysis/set_operations.h"

#include <algorithm>
#include <cstddef>

// Sorted result. A match uses up one entry on each side, so a repeated name appears as often as in
// the list that has more of it: {A, A} and {A} give {A, A}.
AttributeList attribute_union(AttributeList a, AttributeList b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  AttributeList result;
  result.reserve(std::max(a.size(), b.size()));
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) {
      result.push_back(std::move(a[i]));
      ++i;
      ++j;
    } else if (a[i] < b[j]) {
      result.push_back(std::move(a[i++]));
    } else {
      result.push_back(std::move(b[j++]));
    }
  }
  for (; j < b.size(); ++j)
    result.push_back(std::move(b[j]));
  for (; i < a.size(); ++i)
    result.push_back(std::move(a[i]));
  return result;
}

// Repeats survive only as often as both lists have them.
AttributeList attribute_intersection(AttributeList a, AttributeList b) {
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
      ++i;
    } else {
      ++j;
    }
  }
  return result;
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

// {A, B} and {B, A} differ here.
bool lists_equal(const AttributeList& a, const AttributeList& b) {
  return a == b;
}
