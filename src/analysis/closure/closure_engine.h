// Closures of attribute sets under a set of dependencies, computed many times
// over: the index is built once (and may grow), and each closure resets only
// the state it touches.
#ifndef FDPRESERVE_ANALYSIS_CLOSURE_ENGINE_H_
#define FDPRESERVE_ANALYSIS_CLOSURE_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/interned.h"

namespace fdpreserve::core {

// Dependencies indexed by one attribute of their left sides, the one that
// fewest left sides name: the trigger. Arrivals of attributes that many left
// sides name then touch few dependencies.
class DependencyIndex {
 public:
  explicit DependencyIndex(std::size_t attribute_count)
      : triggered_by_(attribute_count), named_(attribute_count, 0) {}
  DependencyIndex(const IdLists& lhs, const IdLists& rhs, std::size_t attribute_count);

  // Adds lhs -> rhs as the next dependency.
  void add(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs);

  std::size_t size() const { return lhs_.size(); }
  std::size_t attribute_count() const { return named_.size(); }
  // The left side of dependency `d`, sorted, each attribute once.
  std::span<const AttributeId> lhs(std::uint32_t d) const { return lhs_[d]; }
  std::span<const AttributeId> rhs(std::uint32_t d) const { return rhs_[d]; }
  // The dependencies whose trigger is `a`, in ascending order.
  const std::vector<std::uint32_t>& triggered_by(AttributeId a) const { return triggered_by_[a]; }
  // The dependencies with an empty left side, in ascending order.
  const std::vector<std::uint32_t>& always_ready() const { return always_ready_; }

 private:
  void place(std::uint32_t d);

  IdLists lhs_;
  IdLists rhs_;
  std::vector<std::vector<std::uint32_t>> triggered_by_;
  std::vector<std::uint32_t> named_;  // per attribute: how many left sides name it
  std::vector<std::uint32_t> always_ready_;
};

// Rules that bring names into a closure beyond what the dependencies of an
// index bring (the multivalued dependencies' consequences, say), consulted
// each time no dependency is ready.
class ClosureRules {
 public:
  virtual ~ClosureRules() = default;
  // A new closure begins.
  virtual void begin() = 0;
  // `arrived`: the names that came into the closure since the last call, in
  // order (a name may come twice). Puts into `found` names that follow from
  // the closure so far.
  virtual void more(std::span<const AttributeId> arrived, std::vector<AttributeId>& found) = 0;
  // The units of work done since the last call, as a work budget counts
  // them (see work_budget.h).
  virtual std::uint64_t take_work() = 0;
};

// The closure of a set of attributes: a dependency fires when every attribute
// of its left side has arrived, and its right side arrives. A dependency is
// looked at when its trigger arrives; if part of its left side is still
// missing, it waits on one missing attribute, then on the next, so each left
// side is scanned once per closure. Reusable for any number of closures under
// one index; a closure may be built up step by step with start(), add() and
// drain(). Dependencies added to the index during a closure take part from
// the next closure on.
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
    arrived(a);
  }
  // Fires every dependency that is ready, and what those bring in turn.
  template <class OnFire, class OnReach>
  bool drain(OnFire&& on_fire, OnReach&& on_reach);

  const DependencyIndex& index() const { return index_; }

  // Dependencies never to fire from the next closure on: one flag per
  // dependency, nonzero for those left out; the caller owns the flags and may
  // change them between closures. An empty span leaves none out.
  void leave_out(std::span<const char> flags) { left_out_ = flags; }

  // From the next closure on, names whose rank is below `floor` never arrive
  // from a right side (nor does what they would bring): for a caller that
  // asks only about names that such names cannot reach. The ranks must
  // outlive their use; a floor of 0 leaves none out.
  void skip_below(std::span<const std::uint32_t> ranks, std::uint32_t floor) {
    ranks_ = ranks;
    floor_ = floor;
  }

  // From the next closure on, `rules` (which must outlive their use) bring
  // names in too whenever no dependency is ready; null for none. Not to be
  // combined with skip_below.
  void follow(ClosureRules* rules) { rules_ = rules; }
  bool has_rules() const { return rules_ != nullptr; }
  // The work of the rules since the last call; 0 without rules.
  std::uint64_t take_rule_work() { return rules_ != nullptr ? rules_->take_work() : 0; }

  // Whether `a` is in the closure (so far, if it is unfinished).
  bool holds(AttributeId a) const { return reached_[a] == stamp_; }

  // Whether the closure of `start` reaches `target`; it stops once it does.
  bool reaches(std::span<const AttributeId> start, AttributeId target) {
    run(
        start, [](std::uint32_t) {}, [&](AttributeId a) { return a != target; });
    return holds(target);
  }

 private:
  void arrived(AttributeId a);
  void look_at(std::uint32_t d);
  // Asks the rules for more names; false when they have none.
  bool consult_rules();

  const DependencyIndex& index_;
  std::size_t dependencies_seen_ = 0;  // the index size at start()
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> reached_;  // == stamp_: in the closure
  // Per attribute: the dependencies waiting for it, valid when the stamp is.
  std::vector<std::vector<std::uint32_t>> waiting_;
  std::vector<std::uint32_t> waiting_stamp_;
  // Per dependency: how far its left side is known to have arrived.
  std::vector<std::uint32_t> scanned_;
  std::vector<std::uint32_t> scanned_stamp_;
  std::vector<std::uint32_t> ready_;
  std::size_t next_ready_ = 0;
  std::span<const char> left_out_;
  std::span<const std::uint32_t> ranks_;
  std::uint32_t floor_ = 0;
  ClosureRules* rules_ = nullptr;
  std::vector<AttributeId> arrivals_;  // with rules: the arrivals they have not seen
  std::vector<AttributeId> found_;     // with rules: what they found, from next_found_ on to add
  std::size_t next_found_ = 0;
};

template <class OnFire, class OnReach>
bool ClosureComputer::drain(OnFire&& on_fire, OnReach&& on_reach) {
  bool go_on = true;
  while (true) {
    while (go_on && next_ready_ < ready_.size()) {
      std::uint32_t fired = ready_[next_ready_++];
      on_fire(fired);
      for (AttributeId a : index_.rhs(fired)) {
        if (reached_[a] == stamp_ || (floor_ != 0 && ranks_[a] < floor_)) continue;
        reached_[a] = stamp_;
        arrived(a);
        go_on = on_reach(a) && go_on;
      }
    }
    if (!go_on || rules_ == nullptr) break;
    if (next_found_ == found_.size() && !consult_rules()) break;
    AttributeId a = found_[next_found_++];
    if (reached_[a] == stamp_) continue;
    reached_[a] = stamp_;
    arrived(a);
    go_on = on_reach(a);
  }
  return go_on;
}

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_CLOSURE_ENGINE_H_
