// Closures of attribute sets under one fixed set of dependencies, computed
// many times over: the index from attribute to waiting dependencies is built
// once, and each closure resets only the counters it touches.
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

struct DependencyIndex {
  IdLists lhs;      // per dependency: its left side, sorted, each id once
  IdLists rhs;      // per dependency: its right side as given
  IdLists waiting;  // per attribute: the dependencies whose left side holds it
  std::vector<std::uint32_t> always_ready;  // the dependencies with an empty left side
};

DependencyIndex build_dependency_index(const IdLists& lhs, const IdLists& rhs,
                                       std::size_t attribute_count);

// The counting closure: each dependency waits for the attributes of its left
// side that have not arrived; when none is missing it fires and its right side
// arrives. Reusable for any number of closures under one index.
class ClosureComputer {
 public:
  ClosureComputer(const DependencyIndex& index, std::size_t attribute_count);

  // Closes `start`. Calls on_fire(d) for each dependency as it fires (exactly
  // those whose left side lies within the closure) and on_reach(a) for each
  // attribute outside `start` as it arrives. When on_reach returns false the
  // closure stops there and run returns false.
  template <class OnFire, class OnReach>
  bool run(std::span<const AttributeId> start, OnFire&& on_fire, OnReach&& on_reach);

  // Whether `a` is in the closure computed last (so far, if it was stopped).
  bool holds(AttributeId a) const { return reached_[a] == stamp_; }

 private:
  void begin();
  void count_down_for(AttributeId arrived);

  const DependencyIndex& index_;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> reached_;        // == stamp_: in the closure
  std::vector<std::uint32_t> counter_stamp_;  // == stamp_: pending_ is live
  std::vector<std::uint32_t> pending_;
  std::vector<std::uint32_t> ready_;
};

template <class OnFire, class OnReach>
bool ClosureComputer::run(std::span<const AttributeId> start, OnFire&& on_fire,
                          OnReach&& on_reach) {
  begin();
  ready_.assign(index_.always_ready.begin(), index_.always_ready.end());
  for (AttributeId a : start) {
    if (reached_[a] == stamp_) continue;
    reached_[a] = stamp_;
    count_down_for(a);
  }
  for (std::size_t next = 0; next < ready_.size(); ++next) {
    std::uint32_t fired = ready_[next];
    on_fire(fired);
    for (AttributeId a : index_.rhs[fired]) {
      if (reached_[a] == stamp_) continue;
      reached_[a] = stamp_;
      if (!on_reach(a)) return false;
      count_down_for(a);
    }
  }
  return true;
}

#endif  // FDPRESERVE_ANALYSIS_CLOSURE_ENGINE_H_
