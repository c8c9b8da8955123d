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
      bound_(kept_ids_bound) {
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
  const std::uint64_t hash = hash_ids(0, from);
  auto same = [&](std::uint32_t k) {
    std::span<const AttributeId> noted = from_of(entries_[k]);
    return std::equal(from.begin(), from.end(), noted.begin(), noted.end());
  };
  const std::uint32_t k = numbers_.find(hash, same);
  if (k == entries_.size()) {
    // A new set: noted while the bound allows, so that it is kept next time.
    if (kept_ + from.size() + kEntryCost <= bound_) {
      kept_ += from.size() + kEntryCost;
      entries_.push_back({from_ids_.size(), static_cast<std::uint32_t>(from.size())});
      from_ids_.insert(from_ids_.end(), from.begin(), from.end());
      numbers_.find_or_add(hash, [](std::uint32_t) { return false; });
    }
    return nullptr;
  }
  Entry& entry = entries_[k];
  if (entry.to != kNotClosed && entry.floor <= floor) return &closures_[entry.to];
  // A set closed under many floors (the centre of a star) is closed whole:
  // a chain's names, each in two sets, are not.
  const std::uint32_t closing_floor = entry.closes < 2 ? floor : 0;
  std::vector<AttributeId> to(from.begin(), from.end());
  closure.skip_below(ranks_, closing_floor);
  closure.run(
      from, [&](std::uint32_t) { budget.charge(1); },
      [&](AttributeId a) {
        to.push_back(a);
        return true;
      });
  closure.skip_below({}, 0);
  if (entry.to != kNotClosed) {
    kept_ -= closures_[entry.to].size();
    closures_[entry.to].clear();
    closures_[entry.to].shrink_to_fit();
  }
  if (kept_ + to.size() > bound_) {
    entry.to = kNotClosed;
    return nullptr;
  }
  kept_ += to.size();
  std::sort(to.begin(), to.end());
  if (entry.to == kNotClosed) {
    entry.to = static_cast<std::uint32_t>(closures_.size());
    closures_.emplace_back();
  }
  closures_[entry.to] = std::move(to);
  entry.floor = closing_floor;
  ++entry.closes;
  return &closures_[entry.to];
}

}  // namespace fdpreserve::core
