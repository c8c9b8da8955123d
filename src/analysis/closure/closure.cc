/*
 * Computes one closure by giving names ids, firing dependencies over an index built for this call,
 * and turning the result back into names. The run records only which dependencies fired; how often
 * each name appears is worked out afterwards.
 */
#include "analysis/closure/closure.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "analysis/closure/closure_engine.h"

namespace fdpreserve::core {

AttributeList attribute_closure(const DependencySet& dependencies, const AttributeList& start) {
  const InternedInput input = intern(Decomposition{start}, dependencies);
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  ClosureComputer closure(index, input.attribute_count());
  std::vector<std::uint32_t> fired;
  closure.run(
      input.schemas[0], [&](std::uint32_t d) { fired.push_back(d); },
      [](AttributeId) { return true; });
  if (fired.empty()) return start;

  // Each name as often as the most repetitive of `start` and the fired right
  // sides lists it, in attribute order (which is id order).
  std::vector<std::size_t> count(input.attribute_count(), 0);
  for (AttributeId id : input.schemas[0])
    ++count[id];
  std::vector<AttributeId> side;
  for (std::uint32_t d : fired) {
    side.assign(input.rhs[d].begin(), input.rhs[d].end());
    std::sort(side.begin(), side.end());
    // Sorting put equal ids side by side, so a run's length is that name's count. With one B in
    // the start and a right side B, A, B, the count of B becomes 2, not 3.
    for (auto run = side.begin(); run != side.end();) {
      auto run_end = std::upper_bound(run, side.end(), *run);
      count[*run] = std::max(count[*run], static_cast<std::size_t>(run_end - run));
      run = run_end;
    }
  }
  AttributeList result;
  for (AttributeId id = 0; id < count.size(); ++id) {
    result.insert(result.end(), count[id], Attribute(input.name(id)));
  }
  return result;
}

}  // namespace fdpreserve::core
