/*
 * Tries to prove in few closures that a set is in BCNF with a single key. One closure of the set
 * collects the dependencies that fire, and a loop over them marks the names they bring in and
 * gathers the left sides responsible. Each such left side, and then the names never brought in,
 * must prove to be superkeys. Any doubt or a spent budget gives nothing, which does not mean the
 * set breaks BCNF.
 */
#include "analysis/forms/bcnf_from_within.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "analysis/closure/set_closure.h"

namespace fdpreserve::core {

std::optional<KeyList> bcnf_from_within(std::span<const AttributeId> ids, ClosureComputer& closure,
                                        WorkBudget& budget, ClosureShortcuts* shortcuts) {
  // The proof reads the dependencies of the index, which rules go beyond.
  if (closure.has_rules()) return std::nullopt;
  BudgetShare share(budget, budget.left() / 4);
  if (budget.spent()) return std::nullopt;
  budget.charge(1);
  std::vector<std::uint32_t> fired;
  // Names ranked below all of S cannot bring anything into S: the
  // dependencies they would fire do not matter here.
  if (shortcuts != nullptr) {
    std::uint32_t floor = std::numeric_limits<std::uint32_t>::max();
    for (AttributeId a : ids)
      floor = std::min(floor, shortcuts->ranks()[a]);
    // The skip stays set on the shared closure object, so it must be cleared after the run, before
    // later closures use it.
    closure.skip_below(shortcuts->ranks(), ids.empty() ? 0 : floor);
  }
  closure.run(
      ids,
      [&](std::uint32_t d) {
        budget.charge(1);
        fired.push_back(d);
      },
      [](AttributeId) { return true; });
  closure.skip_below({}, 0);
  auto in_s = [&](AttributeId a) { return std::binary_search(ids.begin(), ids.end(), a); };
  const DependencyIndex& index = closure.index();
  Members brought(ids.size(), 0);
  std::vector<std::span<const AttributeId>> bringing;  // left sides
  for (std::uint32_t d : fired) {
    std::span<const AttributeId> lhs = index.lhs(d);
    if (!std::all_of(lhs.begin(), lhs.end(), in_s)) return std::nullopt;
    bool brings = false;
    for (AttributeId a : index.rhs(d)) {
      if (!in_s(a) || std::binary_search(lhs.begin(), lhs.end(), a)) continue;
      // The position of a in the sorted ids: with ids 2, 5, 9 and 2 -> 5, 9, brought becomes 0, 1,
      // 1 and core later 1, 0, 0, giving the key 2.
      brought[static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), a) - ids.begin())] =
          1;
      brings = true;
    }
    if (brings) bringing.push_back(lhs);
  }
  auto less = [](std::span<const AttributeId> x, std::span<const AttributeId> y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
  };
  // Sorting puts equal left sides side by side for unique, so each costs one closure however many
  // dependencies share it.
  std::sort(bringing.begin(), bringing.end(), less);
  bringing.erase(std::unique(bringing.begin(), bringing.end(),
                             [](std::span<const AttributeId> x, std::span<const AttributeId> y) {
                               return std::equal(x.begin(), x.end(), y.begin(), y.end());
                             }),
                 bringing.end());
  SetClosure sets(ids, closure, budget, shortcuts);
  Members lhs(ids.size(), 0);
  for (std::span<const AttributeId> side : bringing) {
    std::fill(lhs.begin(), lhs.end(), 0);
    for (AttributeId a : side)
      lhs[static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), a) - ids.begin())] = 1;
    // An undecided answer is no proof either, so only a definite true passes.
    if (sets.is_superkey(lhs) != true) return std::nullopt;
  }
  Members core(ids.size(), 0);
  for (std::size_t p = 0; p < ids.size(); ++p)
    core[p] = brought[p] ? 0 : 1;
  if (sets.is_superkey(core) != true) return std::nullopt;
  KeyList keys;
  keys.keys.push_back(ids_of(core, ids));
  keys.complete = true;
  keys.prime = keys.keys.front();
  return keys;
}

}  // namespace fdpreserve::core
