#include "analysis/closure/single_closures.h"

#include <algorithm>

namespace fdpreserve::core {

bool SingleClosures::cover(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
  for (AttributeId a : lhs)
    prepare(a);
  return std::all_of(rhs.begin(), rhs.end(), [&](AttributeId b) {
    return std::any_of(lhs.begin(), lhs.end(), [&](AttributeId a) {
      return slot_[a] != kNoSlot && (sets_[slot_[a] * words_per_set_ + b / 64] >> (b % 64) & 1);
    });
  });
}

void SingleClosures::prepare(AttributeId a) {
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

}  // namespace fdpreserve::core
