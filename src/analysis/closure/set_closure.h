// Closures of subsets of one set S of names, intersected with S: the view of
// the dependencies on S that keys and normal forms are defined by. Every
// closure runs under all dependencies of the index, so names outside S take
// part; each is charged to a work budget.
#ifndef FDPRESERVE_ANALYSIS_SET_CLOSURE_H_
#define FDPRESERVE_ANALYSIS_SET_CLOSURE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/closure_shortcuts.h"
#include "analysis/closure/work_budget.h"

namespace fdpreserve::core {

// A subset of S: one flag per position of S (ids in ascending order).
using Members = std::vector<char>;

class SetClosure {
 public:
  // `set` sorted, each id once; all must outlive this object. With
  // `shortcuts` for the closure's index, names that cannot reach S are not
  // followed and closures of repeated start sets are looked up.
  SetClosure(std::span<const AttributeId> set, ClosureComputer& closure, WorkBudget& budget,
             ClosureShortcuts* shortcuts = nullptr);

  std::size_t size() const { return set_.size(); }
  std::span<const AttributeId> ids() const { return set_; }
  WorkBudget& budget() { return budget_; }

  // cl(in) ∩ S into `out`; false, with nothing computed, once the budget is
  // spent.
  bool close(const Members& in, Members& out);
  // Whether cl(in) holds position `target`; nothing once the budget is spent.
  std::optional<bool> reaches(const Members& in, std::size_t target);
  // Whether cl(in) holds all of S; nothing once the budget is spent.
  std::optional<bool> is_superkey(const Members& in);

 private:
  // Closes `in`, stopping once every position in `wanted` (all of S when
  // empty) has arrived. False when the budget is spent.
  bool run(const Members& in, std::span<const std::size_t> wanted);
  // Whether position p is in the closure run last.
  bool held(std::size_t p) const {
    return kept_ != nullptr ? std::binary_search(kept_->begin(), kept_->end(), set_[p])
                            : closure_.holds(set_[p]);
  }

  std::span<const AttributeId> set_;
  ClosureComputer& closure_;
  WorkBudget& budget_;
  ClosureShortcuts* shortcuts_;
  std::uint32_t floor_ = 0;  // the lowest rank in S, with shortcuts
  std::vector<AttributeId> from_;
  const std::vector<AttributeId>* kept_ = nullptr;  // the last closure, when looked up
};

// Helpers on subsets.
std::size_t count(const Members& set);
std::vector<AttributeId> ids_of(const Members& set, std::span<const AttributeId> ids);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_SET_CLOSURE_H_
