#include "analysis/lossless/quick_join.h"

#include <algorithm>
#include <span>

#include "analysis/closure/closure_cache.h"
#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/marks.h"
#include "analysis/forms/key.h"

namespace fdpreserve::core {

namespace {

// The closures of left sets that come up again and again (the common part
// of a star's rows, say), kept in a bounded cache. A set is first closed
// only as far as the names wanted at the time; when it comes up again it is
// closed whole, intersected with R, and kept while the bound allows.
class RepeatedClosures {
 public:
  RepeatedClosures(std::size_t kept_ids_bound, const std::vector<char>& in_r)
      : cache_(kept_ids_bound), in_r_(in_r) {}

  // The whole closure of `x` (sorted, ∩ R), valid until the next call, or
  // null when `x` is new, left out by the bound, or its closure was refused.
  const std::vector<AttributeId>* find(std::span<const AttributeId> x, ClosureComputer& closure,
                                       WorkBudget& budget) {
    const std::uint32_t entry = cache_.find(x);
    if (entry == ClosureCache::kAbsent) {
      cache_.note(x);
      return nullptr;
    }
    if (const std::vector<AttributeId>* kept = cache_.closure(entry)) return kept;
    // Refused once by the bound: closed only as far as it is wanted.
    if (cache_.refused(entry)) return nullptr;
    budget.charge(1);
    scratch_.clear();
    for (AttributeId a : x) {
      if (in_r_[a]) scratch_.push_back(a);
    }
    closure.run(
        x, [&](std::uint32_t) { budget.charge(1); },
        [&](AttributeId a) {
          if (in_r_[a]) scratch_.push_back(a);
          return true;
        });
    std::sort(scratch_.begin(), scratch_.end());
    const std::vector<AttributeId>* kept = cache_.keep(entry, scratch_);
    return kept != nullptr ? kept : &scratch_;
  }

 private:
  ClosureCache cache_;
  const std::vector<char>& in_r_;
  std::vector<AttributeId> scratch_;
};

// Row `start` of the tableau followed alone: the names where it holds the
// distinguished value, grown through the other rows as the header describes.
class RowGrowth {
 public:
  RowGrowth(const IdLists& members, const IdLists& holding, const std::vector<char>& in_r,
            ClosureComputer& closure, WorkBudget& budget, std::size_t kept_ids_bound)
      : members_(members),
        holding_(holding),
        closure_(closure),
        budget_(budget),
        in_t_(holding.size()),
        wanted_(holding.size()),
        queued_(members.size()),
        repeated_(std::min(kept_ids_bound,
                           std::max<std::size_t>(std::size_t{1} << 16, 8 * members.ids.size())),
                  in_r) {}

  // The number of names of R in T once it has stopped growing, or none when
  // the budget ran out first.
  std::optional<std::size_t> grow(std::uint32_t start, std::size_t r_size) {
    in_t_.clear_all();
    queued_.clear_all();
    queue_.clear();
    size_ = 0;
    for (AttributeId a : members_[start])
      add(a);
    // Every two rows agree on the empty set: with dependencies of an empty
    // left side, every row may give something.
    if (!closure_.index().always_ready().empty()) {
      for (std::uint32_t j = 0; j < members_.size(); ++j)
        push(j);
    }
    for (std::size_t next = 0; next < queue_.size() && size_ < r_size; ++next) {
      if (budget_.spent()) return std::nullopt;
      const std::uint32_t j = queue_[next];
      queued_.unset(j);
      visit(j);
    }
    return budget_.spent() && size_ < r_size ? std::nullopt : std::optional<std::size_t>(size_);
  }

 private:
  void push(std::uint32_t row) {
    if (queued_.has(row)) return;
    queued_.set(row);
    queue_.push_back(row);
    budget_.charge(1);
  }

  void add(AttributeId a) {
    if (in_t_.has(a)) return;
    in_t_.set(a);
    ++size_;
    for (AttributeId row : holding_[a])
      push(row);
  }

  // Row `j` agrees with the row followed on T ∩ S_j: the followed row gains
  // the names of S_j in the closure of that.
  void visit(std::uint32_t j) {
    common_.clear();
    missing_.clear();
    for (AttributeId a : members_[j])
      (in_t_.has(a) ? common_ : missing_).push_back(a);
    if (missing_.empty()) return;
    gained_.clear();
    if (const std::vector<AttributeId>* to = repeated_.find(common_, closure_, budget_)) {
      for (AttributeId a : missing_) {
        if (std::binary_search(to->begin(), to->end(), a)) gained_.push_back(a);
      }
    } else {
      // Closed only until every missing name has arrived.
      wanted_.clear_all();
      for (AttributeId a : missing_)
        wanted_.set(a);
      std::size_t left = missing_.size();
      budget_.charge(1);
      closure_.run(
          common_, [&](std::uint32_t) { budget_.charge(1); },
          [&](AttributeId a) {
            if (wanted_.has(a)) --left;
            return left > 0;
          });
      for (AttributeId a : missing_) {
        if (closure_.holds(a)) gained_.push_back(a);
      }
    }
    for (AttributeId a : gained_)
      add(a);
  }

  const IdLists& members_;
  const IdLists& holding_;
  ClosureComputer& closure_;
  WorkBudget& budget_;
  Marks in_t_;    // per attribute: in T
  Marks wanted_;  // per attribute: missing from T in the row visited
  Marks queued_;  // per row
  std::vector<std::uint32_t> queue_;
  std::size_t size_ = 0;
  RepeatedClosures repeated_;
  std::vector<AttributeId> common_;
  std::vector<AttributeId> missing_;
  std::vector<AttributeId> gained_;
};

}  // namespace

QuickJoin quick_join_test(const IdLists& members, const std::vector<AttributeId>& attributes,
                          ClosureComputer& closure, WorkBudget& budget,
                          std::size_t kept_ids_bound) {
  QuickJoin result;
  const auto rows = static_cast<std::uint32_t>(members.size());
  if (rows == 0) return result;
  const std::size_t r_size = attributes.size();
  for (std::uint32_t r = 0; r < rows; ++r) {
    if (members[r].size() == r_size) return {true, r};
  }
  const std::size_t attribute_count = closure.index().attribute_count();
  std::vector<char> in_r(attribute_count, 0);
  for (AttributeId a : attributes)
    in_r[a] = 1;
  const IdLists holding = lists_holding(members, attribute_count);
  budget.charge(members.ids.size() + closure.index().size());

  // The names of R that no dependency brings in: a candidate row holds all.
  const std::vector<char> brought = brought_in(closure.index(), attribute_count);
  std::vector<std::uint32_t> hits(rows, 0);
  std::size_t sources = 0;
  for (AttributeId a : attributes) {
    if (brought[a]) continue;
    ++sources;
    for (AttributeId row : holding[a])
      ++hits[row];
  }
  std::vector<char> candidate(rows, 0);
  for (std::uint32_t r = 0; r < rows; ++r)
    candidate[r] = hits[r] == sources ? 1 : 0;

  RowGrowth growth(members, holding, in_r, closure, budget, kept_ids_bound);
  std::vector<AttributeId> reached;
  std::fill(hits.begin(), hits.end(), 0);
  std::vector<std::uint32_t> touched;
  for (std::uint32_t c = 0; c < rows; ++c) {
    if (!candidate[c]) continue;
    if (budget.spent()) return result;
    // The closure of S_c, as far as R goes.
    reached.clear();
    std::size_t left = r_size;
    budget.charge(1);
    closure.start();
    for (AttributeId a : members[c]) {
      closure.add(a);
      reached.push_back(a);
      --left;
    }
    closure.drain([&](std::uint32_t) { budget.charge(1); },
                  [&](AttributeId a) {
                    if (in_r[a]) {
                      reached.push_back(a);
                      --left;
                    }
                    return left > 0;
                  });
    if (left == 0) {
      const std::optional<std::size_t> grown = growth.grow(c, r_size);
      if (!grown) return result;
      if (*grown == r_size) return {true, c};
      // Row c can become whole, but only the chase can tell whether it does.
      return result;
    }
    // A row within this closure has its own closure within it as well.
    for (std::uint32_t row : touched)
      hits[row] = 0;
    touched.clear();
    for (AttributeId a : reached) {
      budget.charge(holding[a].size());
      for (AttributeId row : holding[a]) {
        if (hits[row]++ == 0) touched.push_back(row);
        if (hits[row] == members[row].size()) candidate[row] = 0;
      }
    }
  }
  // Every candidate's closure misses part of R.
  return {false, std::nullopt};
}

}  // namespace fdpreserve::core
