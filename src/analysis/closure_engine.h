// Closures of attribute sets under a set of dependencies, computed many times
// over: the index from attribute to waiting dependencies is built once (and
// may grow), and each closure resets only the counters it touches.
#ifndef FDPRESERVE_ANALYSIS_CLOSURE_ENGINE_H_
#define FDPRESERVE_ANALYSIS_CLOSURE_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/interned.h"

// Every list of `lists` sorted, each id kept once.
IdLists distinct_sorted(const IdLists& lists);

// For every id below `id_count`, the positions of the lists that hold it, in
// ascending order, once per occurrence.
IdLists lists_holding(const IdLists& lists, std::size_t id_count);

// Dependencies indexed by the attributes of their left sides.
class DependencyIndex {
 public:
  explicit DependencyIndex(std::size_t attribute_count) : waiting_(attribute_count) {}
  DependencyIndex(const IdLists& lhs, const IdLists& rhs, std::size_t attribute_count);

  // Adds lhs -> rhs as the next dependency.
  void add(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs);

  std::size_t size() const { return lhs_.size(); }
  // The left side of dependency `d`, sorted, each attribute once.
  std::span<const AttributeId> lhs(std::uint32_t d) const { return lhs_[d]; }
  std::span<const AttributeId> rhs(std::uint32_t d) const { return rhs_[d]; }
  // The dependencies whose left side holds `a`, in ascending order.
  const std::vector<std::uint32_t>& waiting(AttributeId a) const { return waiting_[a]; }
  // The dependencies with an empty left side, in ascending order.
  const std::vector<std::uint32_t>& always_ready() const { return always_ready_; }

 private:
  IdLists lhs_;
  IdLists rhs_;
  std::vector<std::vector<std::uint32_t>> waiting_;
  std::vector<std::uint32_t> always_ready_;
};

// The counting closure: each dependency waits for the attributes of its left
// side that have not arrived; when none is missing it fires and its right side
// arrives. Reusable for any number of closures under one index; a closure may
// be built up step by step with start(), add() and drain().
class ClosureComputer {
 public:
  ClosureComputer(const DependencyIndex& index, std::size_t attribute_count);

  // Closes `start`. Calls on_fire(d) for each dependency as it fires (exactly
  // those whose left side lies within the closure) and on_reach(a) for each
  // attribute outside `start` as it arrives. When on_reach returns false the
  // closure stops once the right side at hand has arrived, unfinished, and
  // run returns false; drain() goes on from there.
  template <class OnFire, class OnReach>
  bool run(std::span<const AttributeId> start, OnFire&& on_fire, OnReach&& on_reach) {
    this->start();
    for (AttributeId a : start)
      add(a);
    return drain(on_fire, on_reach);
  }

  // Begins a new closure of the empty set.
  void start();
  // Puts `a` into the closure, unless it is there already.
  void add(AttributeId a) {
    if (reached_[a] == stamp_) return;
    reached_[a] = stamp_;
    count_down_for(a);
  }
  // Fires every dependency that is ready, and what those bring in turn.
  template <class OnFire, class OnReach>
  bool drain(OnFire&& on_fire, OnReach&& on_reach);

  // Whether `a` is in the closure (so far, if it is unfinished).
  bool holds(AttributeId a) const { return reached_[a] == stamp_; }

 private:
  void count_down_for(AttributeId arrived);

  const DependencyIndex& index_;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> reached_;        // == stamp_: in the closure
  std::vector<std::uint32_t> counter_stamp_;  // == stamp_: pending_ is live
  std::vector<std::uint32_t> pending_;
  std::vector<std::uint32_t> ready_;
  std::size_t next_ready_ = 0;
};

template <class OnFire, class OnReach>
bool ClosureComputer::drain(OnFire&& on_fire, OnReach&& on_reach) {
  bool go_on = true;
  while (go_on && next_ready_ < ready_.size()) {
    std::uint32_t fired = ready_[next_ready_++];
    on_fire(fired);
    for (AttributeId a : index_.rhs(fired)) {
      if (reached_[a] == stamp_) continue;
      reached_[a] = stamp_;
      count_down_for(a);
      go_on = on_reach(a) && go_on;
    }
  }
  return go_on;
}

#endif  // FDPRESERVE_ANALYSIS_CLOSURE_ENGINE_H_
