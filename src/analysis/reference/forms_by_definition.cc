/*
 * Finds keys, prime names and the normal form by tabulating what every subset of the set reaches.
 * Subsets are bit masks over the sorted names, and the later loops read only the table, so it must
 * be filled first. Prime names must be complete before the form is judged, since both 3NF and 2NF
 * depend on them.
 */
#include "analysis/reference/forms_by_definition.h"

#include <algorithm>
#include <cstddef>

namespace fdpreserve::core {

FormsByDefinition forms_by_definition(const NameSet& set,
                                      const std::vector<NameDependency>& dependencies) {
  const std::vector<Attribute> names(set.begin(), set.end());
  const std::size_t n = names.size();
  // The shift needs n below the width of unsigned. For an empty set this is 0 and the empty subset
  // is the only key.
  const unsigned all = (1u << n) - 1;
  // reach[x]: the names of the set that the subset x reaches, as a mask.
  std::vector<unsigned> reach(all + 1);
  for (unsigned x = 0; x <= all; ++x) {
    NameSet start;
    for (std::size_t i = 0; i < n; ++i) {
      if (x & (1u << i)) start.insert(names[i]);
    }
    const NameSet closed = closure_by_fixpoint(start, dependencies);
    for (std::size_t i = 0; i < n; ++i) {
      if (closed.count(names[i])) reach[x] |= 1u << i;
    }
  }
  auto superkey = [&](unsigned x) { return reach[x] == all; };
  FormsByDefinition result;
  std::vector<unsigned> keys;
  unsigned prime = 0;
  for (unsigned x = 0; x <= all; ++x) {
    bool minimal = superkey(x);
    for (std::size_t i = 0; i < n && minimal; ++i) {
      if (x & (1u << i)) minimal = !superkey(x & ~(1u << i));
    }
    if (!minimal) continue;
    keys.push_back(x);
    prime |= x;
    NameSet& key = result.keys.emplace_back();
    for (std::size_t i = 0; i < n; ++i) {
      if (x & (1u << i)) key.insert(names[i]);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (prime & (1u << i)) result.prime.insert(names[i]);
  }
  bool boyce_codd = true;
  bool third = true;
  for (unsigned x = 0; x <= all; ++x) {
    // With A -> B, B -> C on {A, B, C} the only key is {A}. {B} gains the non-prime C without
    // being a superkey, which rules out BCNF and 3NF; no proper part of {A} gains anything, so the
    // form is second.
    const unsigned gained = reach[x] & ~x;
    if (gained == 0 || superkey(x)) continue;
    boyce_codd = false;
    if (gained & ~prime) third = false;
  }
  bool second = true;
  for (unsigned key : keys) {
    for (unsigned x = 0; x <= all; ++x) {
      if ((x & key) == x && x != key && (reach[x] & ~x & ~prime)) second = false;
    }
  }
  result.form = boyce_codd ? NormalForm::boyce_codd
                : third    ? NormalForm::third
                : second   ? NormalForm::second
                           : NormalForm::first;
  return result;
}

}  // namespace fdpreserve::core
