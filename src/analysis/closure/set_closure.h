// Closures of subsets of one set S of names, intersected with S: the view of
// the dependencies on S that keys and normal forms are defined by. Every
// closure runs under all dependencies of the index, so names outside S take
// part; each is charged to a work budget.
#ifndef FDPRESERVE_ANALYSIS_SET_CLOSURE_H_
#define FDPRESERVE_ANALYSIS_SET_CLOSURE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/work_budget.h"

// A subset of S: one flag per position of S (ids in ascending order).
using Members = std::vector<char>;

class SetClosure {
 public:
  // `set` sorted, each id once; all three must outlive this object.
  SetClosure(std::span<const AttributeId> set, ClosureComputer& closure, WorkBudget& budget)
      : set_(set), closure_(closure), budget_(budget) {}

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

  std::span<const AttributeId> set_;
  ClosureComputer& closure_;
  WorkBudget& budget_;
};

// Helpers on subsets.
std::size_t count(const Members& set);
std::vector<AttributeId> ids_of(const Members& set, std::span<const AttributeId> ids);

#endif  // FDPRESERVE_ANALYSIS_SET_CLOSURE_H_
