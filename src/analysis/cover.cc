#include "analysis/cover.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "analysis/marks.h"

namespace {

// The closures of single attributes under a growing set of dependencies, as
// bit sets, each computed when first asked for and kept within a memory
// budget. A closure computed earlier may miss what later dependencies add,
// so a "yes" is sure and a "no" is not.
class SingleClosures {
 public:
  SingleClosures(const DependencyIndex& index, std::size_t attribute_count)
      : closure_(index, attribute_count),
        words_per_set_((attribute_count + 63) / 64),
        slot_(attribute_count, kNoSlot) {}

  // Whether every attribute of `rhs` is in the closure of some attribute of `lhs`.
  bool cover(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
    for (AttributeId a : lhs)
      prepare(a);
    return std::all_of(rhs.begin(), rhs.end(), [&](AttributeId b) {
      return std::any_of(lhs.begin(), lhs.end(), [&](AttributeId a) {
        return slot_[a] != kNoSlot && (sets_[slot_[a] * words_per_set_ + b / 64] >> (b % 64) & 1);
      });
    });
  }

 private:
  static constexpr std::uint32_t kNoSlot = 0xffffffffU;
  static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;

  void prepare(AttributeId a) {
    if (slot_[a] != kNoSlot) return;
    if ((sets_.size() + words_per_set_) * sizeof(std::uint64_t) > kBudgetBytes) return;
    std::size_t base = sets_.size();
    slot_[a] = static_cast<std::uint32_t>(base / words_per_set_);
    sets_.resize(base + words_per_set_, 0);
    const AttributeId start[] = {a};
    closure_.run(
        start, [](std::uint32_t) {},
        [&](AttributeId b) {
          sets_[base + b / 64] |= std::uint64_t{1} << (b % 64);
          return true;
        });
  }

  ClosureComputer closure_;
  const std::size_t words_per_set_;
  std::vector<std::uint32_t> slot_;  // per attribute: its bit set, if it has one
  std::vector<std::uint64_t> sets_;
};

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
