#include "analysis/proposal/minimal_cover.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/preservation/cover.h"
#include "analysis/proposal/projection.h"

namespace fdpreserve::core {

namespace {

struct Single {
  std::vector<AttributeId> lhs;
  AttributeId rhs;

  // Spelled out: the WebAssembly build's library has no <=> for vectors.
  friend bool operator<(const Single& a, const Single& b) {
    if (a.lhs != b.lhs)
      return std::lexicographical_compare(a.lhs.begin(), a.lhs.end(), b.lhs.begin(), b.lhs.end());
    return a.rhs < b.rhs;
  }
  friend bool operator==(const Single& a, const Single& b) {
    return a.lhs == b.lhs && a.rhs == b.rhs;
  }
};

// Whether any dependency names a name outside `relation`.
bool names_outside(const DependencyLists& dependencies, std::span<const char> in_relation) {
  auto outside = [&](AttributeId a) { return in_relation[a] == 0; };
  return std::any_of(dependencies.lhs.ids.begin(), dependencies.lhs.ids.end(), outside) ||
         std::any_of(dependencies.rhs.ids.begin(), dependencies.rhs.ids.end(), outside);
}

// lhs -> a for each a of rhs, with lhs reduced for each a: a name goes when
// the rest still reach a. Names whose absence loses a for the whole left side
// are needed in every reduction, so they are found first, one closure each.
void reduce_left_side(ClosureComputer& closure, std::span<const AttributeId> lhs,
                      std::span<const AttributeId> rhs, std::vector<Single>& out) {
  std::vector<AttributeId> rest;
  // reached_without[i]: whether lhs without its i-th name reaches each of rhs.
  std::vector<std::vector<char>> reached_without(lhs.size());
  for (std::size_t i = 0; i < lhs.size(); ++i) {
    rest.assign(lhs.begin(), lhs.end());
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    closure.run(
        rest, [](std::uint32_t) {}, [](AttributeId) { return true; });
    for (AttributeId a : rhs)
      reached_without[i].push_back(closure.holds(a) ? 1 : 0);
  }
  for (std::size_t r = 0; r < rhs.size(); ++r) {
    std::vector<AttributeId> kept(lhs.begin(), lhs.end());
    for (std::size_t i = 0; i < lhs.size(); ++i) {
      if (!reached_without[i][r]) continue;
      auto at = std::find(kept.begin(), kept.end(), lhs[i]);
      rest.assign(kept.begin(), kept.end());
      rest.erase(rest.begin() + (at - kept.begin()));
      if (closure.reaches(rest, rhs[r])) kept = rest;
    }
    out.push_back({std::move(kept), rhs[r]});
  }
}

}  // namespace

MinimalCover minimal_cover(const InternedInput& input, std::span<const AttributeId> relation,
                           const DependencyIndex& implying_input, WorkBudget& budget) {
  const std::size_t n = input.attribute_count();
  std::vector<char> in_relation(n, 0);
  for (AttributeId a : relation)
    in_relation[a] = 1;
  // The dependencies on R: the input's own when they name nothing outside
  // it, else their projection. Either way an equivalent, far smaller set to
  // reduce and to close under.
  MinimalCover cover;
  std::optional<DependencyIndex> projected;
  const DependencyLists all = nontrivial(input.lhs, input.rhs);
  if (names_outside(all, in_relation)) {
    Projection projection = project_dependencies(all, in_relation, budget);
    cover.complete = projection.complete;
    std::vector<std::uint32_t> every(projection.dependencies.size());
    std::iota(every.begin(), every.end(), 0);
    projected = implying_subset(group_by_lhs(projection.dependencies, every), n, budget.stop);
  }
  const DependencyIndex& implying = projected ? *projected : implying_input;
  ClosureComputer closure(implying, n);

  std::vector<Single> singles;
  for (std::uint32_t d = 0; d < implying.size(); ++d) {
    poll_stop(budget.stop);
    reduce_left_side(closure, implying.lhs(d), implying.rhs(d), singles);
  }
  std::sort(singles.begin(), singles.end());
  singles.erase(std::unique(singles.begin(), singles.end()), singles.end());

  // A dependency goes when the others that are left reach its right side.
  DependencyIndex index(n);
  for (const Single& s : singles)
    index.add(s.lhs, std::span<const AttributeId>(&s.rhs, 1));
  std::vector<char> dropped(singles.size(), 0);
  ClosureComputer without(index, n);
  without.leave_out(dropped);
  std::vector<std::uint32_t> order(singles.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return singles[a].lhs.size() > singles[b].lhs.size();
  });
  // A dependency that alone, among those left, has its right side there
  // stays without a closure: no other can bring that name in.
  std::vector<std::uint32_t> bringing(n, 0);
  for (const Single& s : singles)
    ++bringing[s.rhs];
  for (std::uint32_t d : order) {
    if (bringing[singles[d].rhs] == 1) continue;
    poll_stop(budget.stop);
    dropped[d] = 1;
    if (without.reaches(singles[d].lhs, singles[d].rhs)) {
      --bringing[singles[d].rhs];
    } else {
      dropped[d] = 0;
    }
  }

  for (std::size_t d = 0; d < singles.size(); ++d) {
    if (dropped[d]) continue;
    cover.dependencies.lhs.add_list(singles[d].lhs);
    cover.dependencies.rhs.add_list(std::span<const AttributeId>(&singles[d].rhs, 1));
  }
  return cover;
}

}  // namespace fdpreserve::core
