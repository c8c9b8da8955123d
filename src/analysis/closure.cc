#include "analysis/closure.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "analysis/set_operations.h"

namespace {

bool holds(const AttributeList& list, const Attribute& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

AttributeList attribute_closure(DependencySet dependencies, const AttributeList& start) {
  // For every attribute, the dependencies whose left side names it, once per
  // position, in ascending order.
  std::map<Attribute, std::vector<std::int32_t>> lhs_index;
  for (std::size_t i = 0; i < dependencies.size(); ++i) {
    for (const Attribute& name : dependencies[i].lhs) {
      lhs_index[name].push_back(static_cast<std::int32_t>(i));
    }
  }

  // Every left-side attribute that `start` lacks is missing, whether or not
  // the caller's schema holds it: a dependency must not fire before all of its
  // left side has arrived.
  for (const auto& [name, waiting] : lhs_index) {
    if (holds(start, name)) continue;
    for (std::int32_t k : waiting)
      ++dependencies[k].pending;
  }

  std::vector<std::int32_t> ready_queue;
  for (std::size_t k = 0; k < dependencies.size(); ++k) {
    if (dependencies[k].pending == 0) ready_queue.push_back(static_cast<std::int32_t>(k));
  }

  AttributeList result = start;
  for (std::size_t front = 0; front < ready_queue.size(); ++front) {
    const AttributeList& rhs = dependencies[ready_queue[front]].rhs;
    for (auto a = rhs.begin(); a != rhs.end(); ++a) {
      if (holds(result, *a) || std::find(rhs.begin(), a, *a) != a) continue;
      auto entry = lhs_index.find(*a);
      if (entry == lhs_index.end()) continue;
      std::vector<std::int32_t>& waiting = entry->second;
      for (std::size_t pos = 0; pos < waiting.size();) {
        FunctionalDependency& dependency = dependencies[waiting[pos]];
        if (--dependency.pending == 0) {
          ready_queue.push_back(waiting[pos]);
          waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(pos));
        } else {
          ++pos;
        }
      }
    }
    result = attribute_union(result, rhs);
  }
  return result;
}
