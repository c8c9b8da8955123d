#include "analysis/mvd/mixed_quick_join.h"

#include <algorithm>
#include <vector>

#include "analysis/lossless/quick_join.h"

namespace fdpreserve::core {

namespace {

class RowFollower {
 public:
  RowFollower(const IdLists& members, MixedClosure& mixed, WorkBudget& budget)
      : members_(members),
        mixed_(mixed),
        budget_(budget),
        holding_(lists_holding(members, mixed.attribute_count())),
        in_t_(mixed.attribute_count(), 0),
        block_seen_(mixed.attribute_count() + 1, 0) {
    std::vector<AttributeId> r = members.ids;
    keep_distinct_sorted(r);
    r_size_ = r.size();
  }

  // Whether row i becomes whole; false also when the budget ran out.
  bool whole(std::uint32_t i) {
    const std::size_t count = members_.size();
    std::fill(in_t_.begin(), in_t_.end(), 0);
    t_.clear();
    merged_.assign(count, 0);
    queued_.assign(count, 0);
    tried_at_.assign(count, kNever);
    queue_.clear();
    merged_[i] = 1;
    grow(members_[i]);
    while (t_.size() < r_size_) {
      if (queue_.empty()) {
        // Sub-schemas that share no name with T may still join it through
        // the bases; each is tried once more after T last grew.
        for (std::uint32_t j = 0; j < count; ++j) {
          if (!merged_[j] && tried_at_[j] != t_.size()) push(j);
        }
        if (queue_.empty()) return false;
      }
      const std::uint32_t j = queue_.back();
      queue_.pop_back();
      queued_[j] = 0;
      if (merged_[j]) continue;
      if (budget_.spent()) return false;
      tried_at_[j] = t_.size();
      try_row(j);
    }
    return true;
  }

 private:
  static constexpr std::size_t kNever = ~std::size_t{0};

  void push(std::uint32_t j) {
    if (merged_[j] || queued_[j]) return;
    queued_[j] = 1;
    queue_.push_back(j);
  }

  // Names join T; the sub-schemas that hold them are queued again.
  void grow(std::span<const AttributeId> names) {
    for (AttributeId a : names) {
      if (in_t_[a]) continue;
      in_t_[a] = 1;
      t_.push_back(a);
      for (std::uint32_t j : holding_[a])
        push(j);
    }
    budget_.charge(names.size());
  }

  void try_row(std::uint32_t j) {
    std::span<const AttributeId> s = members_[j];
    x_.clear();
    for (AttributeId a : s) {
      if (in_t_[a]) x_.push_back(a);
    }
    ClosureComputer& closure = mixed_.closure();
    budget_.charge(1);
    closure.run(
        x_, [&](std::uint32_t) { budget_.charge(1); }, [](AttributeId) { return true; });
    budget_.charge(closure.take_rule_work() + t_.size() + s.size());
    const MultivaluedRules& rules = mixed_.rules();
    // The blocks of S_j \ T, then whether a name of T \ S_j shares one.
    ++stamp_;
    gained_.clear();
    for (AttributeId a : s) {
      if (in_t_[a]) continue;
      if (closure.holds(a)) {
        gained_.push_back(a);
      } else {
        block_seen_[rules.block_of(a)] = stamp_;
      }
    }
    bool apart = true;
    for (AttributeId a : t_) {
      if (closure.holds(a) || std::binary_search(s.begin(), s.end(), a)) continue;
      if (block_seen_[rules.block_of(a)] == stamp_) {
        apart = false;
        break;
      }
    }
    if (apart) {
      merged_[j] = 1;
      grow(s);
    } else {
      grow(gained_);
    }
  }

  const IdLists& members_;
  MixedClosure& mixed_;
  WorkBudget& budget_;
  IdLists holding_;  // per name: the sub-schemas that hold it
  std::size_t r_size_ = 0;
  std::vector<char> in_t_;
  std::vector<AttributeId> t_;
  std::vector<char> merged_;
  std::vector<char> queued_;
  std::vector<std::size_t> tried_at_;  // per sub-schema: the size of T when last tried
  std::vector<std::uint32_t> queue_;
  std::vector<AttributeId> x_;
  std::vector<AttributeId> gained_;
  std::vector<std::uint32_t> block_seen_;
  std::uint32_t stamp_ = 0;
};

}  // namespace

std::optional<std::uint32_t> mixed_quick_join(const IdLists& members, MixedClosure& mixed,
                                              WorkBudget& budget) {
  if (members.size() == 0) return std::nullopt;
  std::vector<AttributeId> attributes = members.ids;
  keep_distinct_sorted(attributes);
  {
    // Functional dependencies alone: the closures skip the rules.
    ClosureComputer plain(mixed.closure().index(), mixed.attribute_count());
    const QuickJoin quick = quick_join_test(members, attributes, plain, budget);
    if (quick.lossless == true) return quick.whole_row;
  }
  RowFollower follower(members, mixed, budget);
  for (std::uint32_t i = 0; i < members.size() && !budget.spent(); ++i) {
    if (follower.whole(i)) return i;
  }
  return std::nullopt;
}

}  // namespace fdpreserve::core
