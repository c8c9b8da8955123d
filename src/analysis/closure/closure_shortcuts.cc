#include "analysis/closure/closure_shortcuts.h"

#include <algorithm>

#include "analysis/closure/dependency_forms.h"

namespace fdpreserve::core {

namespace {

// The strongly connected components of the graph with a node per attribute
// and per dependency, an edge from each name of a left side to its
// dependency and from a dependency to each name of its right side. They are
// numbered as they are completed, so a node that reaches another in a
// different component has the higher number.
std::vector<std::uint32_t> reach_ranks(const DependencyIndex& index) {
  const std::size_t attributes = index.attribute_count();
  std::vector<AttributeId> from;
  IdLists to;
  for (std::uint32_t d = 0; d < index.size(); ++d) {
    const auto node = static_cast<AttributeId>(attributes + d);
    for (AttributeId a : index.lhs(d)) {
      from.push_back(a);
      to.ids.push_back(node);
      to.end_list();
    }
    from.push_back(node);
    to.add_list(index.rhs(d));
  }
  std::vector<std::uint32_t> ranks =
      strongly_connected_components(from, to, attributes + index.size());
  ranks.resize(attributes);
  return ranks;
}

}  // namespace

ClosureShortcuts::ClosureShortcuts(const DependencyIndex& index, std::size_t kept_ids_bound)
    : index_(index),
      dependencies_(index.size()),
      ranks_(reach_ranks(index)),
      brought_in_(index.attribute_count(), 0),
      cache_(kept_ids_bound) {
  for (std::uint32_t d = 0; d < index.size(); ++d) {
    std::span<const AttributeId> lhs = index.lhs(d);
    for (AttributeId a : index.rhs(d)) {
      if (!std::binary_search(lhs.begin(), lhs.end(), a)) brought_in_[a] = 1;
    }
  }
}

const std::vector<AttributeId>* ClosureShortcuts::repeated(std::span<const AttributeId> from,
                                                           std::uint32_t floor,
                                                           ClosureComputer& closure,
                                                           WorkBudget& budget) {
  // Start sets that come up again and again across sets are small: the
  // centre of a star, a node of a tree, a chain's link. A large one rarely
  // comes up again, and closing it whole costs more than closing it as far
  // as the question at hand goes.
  if (from.size() > kMostNames) return nullptr;
  const std::uint32_t entry = cache_.find(from);
  if (entry == ClosureCache::kAbsent) {
    // A new set: noted while the bound allows, so that it is kept next time.
    cache_.note(from);
    return nullptr;
  }
  const std::vector<AttributeId>* kept = cache_.closure(entry);
  if (kept != nullptr && cache_.floor(entry) <= floor) return kept;
  // A closure the bound has refused is not closed whole again: the caller
  // closes the set as far as it needs.
  if (cache_.refused(entry)) return nullptr;
  // A set closed under many floors (the centre of a star) is closed whole:
  // a chain's names, each in two sets, are not.
  const std::uint32_t closing_floor = cache_.closes(entry) < 2 ? floor : 0;
  scratch_.assign(from.begin(), from.end());
  closure.skip_below(ranks_, closing_floor);
  closure.run(
      from, [&](std::uint32_t) { budget.charge(1); },
      [&](AttributeId a) {
        scratch_.push_back(a);
        return true;
      });
  closure.skip_below({}, 0);
  std::sort(scratch_.begin(), scratch_.end());
  // Kept, or, when the bound refuses it, handed out once from the scratch.
  const std::vector<AttributeId>* now_kept = cache_.keep(entry, scratch_, closing_floor);
  return now_kept != nullptr ? now_kept : &scratch_;
}

}  // namespace fdpreserve::core
