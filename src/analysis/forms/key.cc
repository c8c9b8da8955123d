#include "analysis/forms/key.h"

#include <algorithm>

#include "analysis/closure/dependency_forms.h"

namespace fdpreserve::core {

std::vector<char> brought_in(const DependencyIndex& index, std::size_t attribute_count) {
  std::vector<char> brought(attribute_count, 0);
  for (std::uint32_t d = 0; d < index.size(); ++d) {
    std::span<const AttributeId> lhs = index.lhs(d);
    for (AttributeId a : index.rhs(d)) {
      if (!std::binary_search(lhs.begin(), lhs.end(), a)) brought[a] = 1;
    }
  }
  return brought;
}

namespace {

// The attributes of `relation`, those that reach others but are reached from
// fewer first: the graph has an edge from each left-side attribute of a
// dependency to each of its right side, and its strongly connected
// components come out sinks first. A key drawn in this order needs fewer
// attributes dropped afterwards.
std::vector<AttributeId> by_rank(std::span<const AttributeId> relation,
                                 const DependencyIndex& index) {
  std::vector<AttributeId> from;
  IdLists to;
  for (std::uint32_t d = 0; d < index.size(); ++d) {
    for (AttributeId a : index.lhs(d)) {
      from.push_back(a);
      to.add_list(index.rhs(d));
    }
  }
  const std::vector<std::uint32_t> component =
      strongly_connected_components(from, to, index.attribute_count());
  std::vector<AttributeId> order(relation.begin(), relation.end());
  std::stable_sort(order.begin(), order.end(),
                   [&](AttributeId a, AttributeId b) { return component[a] > component[b]; });
  return order;
}

}  // namespace

std::vector<AttributeId> find_key(std::span<const AttributeId> relation, ClosureComputer& closure,
                                  std::span<const char> on_some_right_side) {
  std::vector<AttributeId> key;
  for (AttributeId a : relation) {
    if (!on_some_right_side[a]) key.push_back(a);
  }
  const std::size_t mandatory = key.size();
  closure.start();
  for (AttributeId a : key)
    closure.add(a);
  auto ignore_fire = [](std::uint32_t) {};
  auto go_on = [](AttributeId) { return true; };
  closure.drain(ignore_fire, go_on);
  for (AttributeId a : by_rank(relation, closure.index())) {
    if (closure.holds(a)) continue;
    key.push_back(a);
    closure.add(a);
    closure.drain(ignore_fire, go_on);
  }
  // An attribute can go when the others reach it: their closure then holds
  // all that the whole key's does. The closure stops once it arrives.
  auto reached_without = [&](std::size_t i) {
    closure.start();
    for (std::size_t j = 0; j < key.size(); ++j) {
      if (j != i) closure.add(key[j]);
    }
    if (closure.holds(key[i])) return true;
    closure.drain(ignore_fire, [&](AttributeId a) { return a != key[i]; });
    return closure.holds(key[i]);
  };
  for (std::size_t i = mandatory; i < key.size();) {
    if (reached_without(i)) {
      key.erase(key.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  std::sort(key.begin(), key.end());
  return key;
}

}  // namespace fdpreserve::core
