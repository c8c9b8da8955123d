#include "analysis/cover.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "analysis/marks.h"
#include "analysis/single_closures.h"

namespace {

// The positions of `dependencies`, those with fewer left-side attributes
// first, in order otherwise.
std::vector<std::uint32_t> by_lhs_size(const DependencyLists& dependencies) {
  std::vector<std::uint32_t> order(dependencies.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return dependencies.lhs[a].size() < dependencies.lhs[b].size();
  });
  return order;
}

}  // namespace

Cover build_cover(const DependencyLists& local, const DependencyLists& open,
                  const ReachSearch& search, std::size_t attribute_count) {
  Cover cover{DependencyIndex(attribute_count), {}};
  ClosureComputer cover_closure(cover.index, attribute_count);
  Marks wanted(attribute_count);
  auto join_cover = [&](std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
    wanted.clear_all();
    for (AttributeId a : rhs)
      wanted.set(a);
    std::size_t missing = rhs.size();
    cover_closure.run(
        lhs, [](std::uint32_t) {},
        [&](AttributeId a) {
          if (wanted.has(a)) --missing;
          return missing > 0;
        });
    if (missing > 0) cover.index.add(lhs, rhs);
    return missing > 0;
  };
  for (std::uint32_t d : by_lhs_size(local))
    join_cover(local.lhs[d], local.rhs[d]);
  SingleClosures singles(cover.index, attribute_count);
  for (std::uint32_t g : by_lhs_size(open)) {
    std::span<const AttributeId> lhs = open.lhs[g];
    std::span<const AttributeId> rhs = open.rhs[g];
    if (search.covered_by_classes(lhs, rhs)) continue;
    if (lhs.size() > 1 && singles.cover(lhs, rhs)) continue;
    if (join_cover(lhs, rhs)) cover.open_members.push_back(g);
  }
  return cover;
}
