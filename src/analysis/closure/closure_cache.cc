/*
 * Finds start sets by hash and then by their ids, and charges sets and closures to one running
 * total. A set has to be noted first, since its entry number is what a closure is stored under.
 */
#include "analysis/closure/closure_cache.h"

#include <algorithm>

#include "analysis/closure/dependency_forms.h"

namespace fdpreserve::core {

std::uint32_t ClosureCache::find(std::span<const AttributeId> from) const {
  return find(hash_ids(0, from), from);
}

std::uint32_t ClosureCache::find(std::uint64_t hash, std::span<const AttributeId> from) const {
  const std::uint32_t k = numbers_.find(hash, [&](std::uint32_t k) {
    // Different sets can share a hash, so the ids decide.
    const std::span<const AttributeId> noted = from_of(entries_[k]);
    return std::equal(from.begin(), from.end(), noted.begin(), noted.end());
  });
  return k < entries_.size() ? k : kAbsent;
}

std::uint32_t ClosureCache::note(std::span<const AttributeId> from) {
  const std::uint64_t hash = hash_ids(0, from);
  const std::uint32_t known = find(hash, from);
  if (known != kAbsent) return known;
  // The bound first: a number is taken only for an entry that is stored.
  if (!fits(from.size() + kEntryCost)) return kAbsent;
  used_ += from.size() + kEntryCost;
  const auto k = static_cast<std::uint32_t>(entries_.size());
  // The size of from_ids_ is the new set's offset only until its ids are appended.
  entries_.push_back({from_ids_.size(), static_cast<std::uint32_t>(from.size())});
  from_ids_.insert(from_ids_.end(), from.begin(), from.end());
  // New, so never the same as a stored key.
  numbers_.find_or_add(hash, [](std::uint32_t) { return false; });
  return k;
}

const std::vector<AttributeId>* ClosureCache::keep(std::uint32_t entry,
                                                   std::vector<AttributeId>& closure,
                                                   std::uint32_t floor) {
  Entry& e = entries_[entry];
  // The old closure's charge is returned before the new one is measured: with a bound of 40 and 38
  // used, 10 of them by the old closure, one of 12 ids fits. On refusal the old one is gone all
  // the same.
  if (e.kept) {
    std::vector<AttributeId>& old = closures_[e.slot];
    used_ -= old.size();
    old.clear();
    old.shrink_to_fit();
    e.kept = false;
  }
  e.refused = !fits(closure.size());
  if (e.refused) return nullptr;
  used_ += closure.size();
  if (!e.slotted) {
    e.slot = static_cast<std::uint32_t>(closures_.size());
    e.slotted = true;
    closures_.emplace_back();
  }
  closures_[e.slot] = std::move(closure);
  // A moved-from vector has no specified contents, so it is emptied explicitly.
  closure.clear();
  e.kept = true;
  e.floor = floor;
  ++e.closes;
  return &closures_[e.slot];
}

}  // namespace fdpreserve::core
