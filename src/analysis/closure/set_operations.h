// Set operations on attribute lists.
//
// Lists stand for sets of attributes but keep whatever order and repeats they
// were built with. The attribute order compares names byte by byte as unsigned
// values, a proper prefix first: "" < "A" < "AB" < "B" < "a" < "\xE1". It is
// the order of std::string's operator<, which compares through
// std::char_traits<char> as unsigned char.
//
// For a name that occurs m times in `a` and n times in `b`:
//   attribute_union         holds it max(m, n) times,
//   attribute_intersection  holds it min(m, n) times,
//   attribute_subset        asks only whether n >= 1 wherever m >= 1,
//   lists_equal             compares position by position, repeats included.
// The first two return their result in ascending attribute order, equal names
// side by side; none of the four changes its arguments.
#ifndef FDPRESERVE_ANALYSIS_SET_OPERATIONS_H_
#define FDPRESERVE_ANALYSIS_SET_OPERATIONS_H_

#include "model/types.h"

namespace fdpreserve::core {

// Every name of `a` or `b`, sorted.
AttributeList attribute_union(AttributeList a, AttributeList b);

// The names that occur in both `a` and `b`, sorted.
AttributeList attribute_intersection(AttributeList a, AttributeList b);

// True when every name of `a` occurs in `b`.
bool attribute_subset(AttributeList a, AttributeList b);

// True when `a` and `b` have the same length and equal names at every position.
bool lists_equal(const AttributeList& a, const AttributeList& b);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_SET_OPERATIONS_H_
