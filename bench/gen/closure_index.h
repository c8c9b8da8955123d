// Attribute closures under a fixed list of dependencies, as the generator and
// its check need them: many closures under one index, closures built up step
// by step, and closures that leave one dependency out or stop early.
#ifndef FDPRESERVE_BENCH_GEN_CLOSURE_INDEX_H_
#define FDPRESERVE_BENCH_GEN_CLOSURE_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gen/attribute_sets.h"

// Attribute closure by the counting method: every dependency waits for as
// many left-side attributes as it has, so a closure costs time linear in the
// part of the dependency set it reaches. One closure "session" at a time:
// start(), add() the start attributes, run(); add() and run() may alternate to
// grow a closure step by step.
class ClosureIndex {
 public:
  ClosureIndex(int num_attrs, std::vector<Dep> deps);

  int num_attrs() const { return num_attrs_; }
  const std::vector<Dep>& deps() const { return deps_; }
  bool active(int dep) const { return active_[dep] != 0; }
  // An inactive dependency never fires.
  void set_active(int dep, bool active) { active_[dep] = active ? 1 : 0; }
  // Removes one attribute from a left side (used while reducing left sides;
  // not during a session).
  void erase_lhs(int dep, int attr);

  // Begins a session with nothing in the closure.
  void start();
  // Begins a session with the attributes of `from` added.
  void start(const AttrSet& from);
  // Adds an attribute to the closure; false if it was already in.
  bool add(int attr) {
    if (mark_[attr] == stamp_) return false;
    mark_[attr] = stamp_;
    reached_.push_back(attr);
    return true;
  }
  bool contains(int attr) const { return mark_[attr] == stamp_; }
  // Everything in the closure so far: the added attributes, then the derived
  // ones in the order they were found.
  const std::vector<int>& reached() const { return reached_; }

  // Propagates until nothing more follows. on_reach(attr) is called for every
  // derived attribute; returning false stops at once (the session is then
  // unfinished and must not be continued). Dependency `skip` is left out.
  // Returns false if stopped.
  template <class OnReach>
  bool run(OnReach&& on_reach, int skip = -1) {
    if (!fired_empty_) {
      fired_empty_ = true;
      for (int d : empty_lhs_) {
        if (d == skip || !active_[d]) continue;
        for (int b : deps_[d].rhs) {
          if (add(b) && !on_reach(b)) return false;
        }
      }
    }
    while (head_ < reached_.size()) {
      const int a = reached_[head_++];
      for (int d : occurs_[a]) {
        if (d == skip || !active_[d]) continue;
        if (dep_stamp_[d] != stamp_) {
          dep_stamp_[d] = stamp_;
          missing_[d] = static_cast<int>(deps_[d].lhs.size());
        }
        if (--missing_[d] != 0) continue;
        for (int b : deps_[d].rhs) {
          if (add(b) && !on_reach(b)) return false;
        }
      }
    }
    return true;
  }
  bool run(int skip = -1) {
    return run([](int) { return true; }, skip);
  }

  // The whole closure of `from`.
  const std::vector<int>& closure(const AttrSet& from, int skip = -1);
  // The closure of `from`, cut off as soon as it holds `limit` attributes.
  const std::vector<int>& closure_up_to(const AttrSet& from, std::size_t limit);
  // Whether the closure of `from` holds all of `target`; stops as soon as it
  // is known.
  bool implies(const AttrSet& from, const AttrSet& target, int skip = -1);

 private:
  int num_attrs_;
  std::vector<Dep> deps_;
  std::vector<char> active_;
  std::vector<std::vector<int>> occurs_;  // attribute -> deps with it on the left
  std::vector<int> empty_lhs_;
  std::vector<std::uint32_t> mark_;
  std::vector<std::uint32_t> target_mark_;
  std::vector<std::uint32_t> dep_stamp_;
  std::vector<int> missing_;
  std::vector<int> reached_;
  std::size_t head_ = 0;
  std::uint32_t stamp_ = 0;
  bool fired_empty_ = false;
};

#endif  // FDPRESERVE_BENCH_GEN_CLOSURE_INDEX_H_
