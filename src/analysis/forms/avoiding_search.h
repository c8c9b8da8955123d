// A set W of names of S that does not reach one name and meets a goal that
// only grows with W: the search under both primality and the pairs of
// normal_form. Branch and bound over W, on the names of a generator of the
// name to avoid: W must leave out one of them.
#ifndef FDPRESERVE_ANALYSIS_AVOIDING_SEARCH_H_
#define FDPRESERVE_ANALYSIS_AVOIDING_SEARCH_H_

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/closure/set_closure.h"

namespace fdpreserve::core {

// Goal: std::optional<bool>(const Members& w), true for every superset of a
// set it holds for, nothing once the budget is spent.
template <class Goal>
class AvoidingSearch {
 public:
  // W within `allowed`, whose closure misses position `avoid`.
  AvoidingSearch(SetClosure& sets, Members allowed, std::size_t avoid, Goal& goal)
      : sets_(sets),
        n_(sets.size()),
        avoid_(avoid),
        allowed_(std::move(allowed)),
        goal_(goal),
        in_(n_, 0) {}

  // On Search::found, `found` is such a W.
  Search run(Members& found) { return node(found); }

 private:
  // W holds in_ and lies within allowed_. The recursion is at most as deep as
  // the set has names, and every node is charged to the budget.
  Search node(Members& found) {  // NOLINT(misc-no-recursion)
    if (sets_.budget().spent()) return Search::spent;
    sets_.budget().charge(1);
    std::optional<bool> goal = goal_(allowed_);
    if (!goal) return Search::spent;
    if (!*goal) return Search::none;
    std::optional<bool> reached = sets_.reaches(allowed_, avoid_);
    if (!reached) return Search::spent;
    if (!*reached) {
      found = allowed_;
      return Search::found;
    }
    // A generator of `avoid` beyond in_: dropped greedily, one pass, so that
    // in_ with all of it but any one name does not reach `avoid`.
    Members generator = allowed_;
    for (std::size_t p = 0; p < n_; ++p) {
      if (!generator[p] || in_[p]) continue;
      generator[p] = 0;
      std::optional<bool> still = sets_.reaches(generator, avoid_);
      if (!still) return Search::spent;
      if (*still) continue;
      generator[p] = 1;
    }
    // Branch i leaves out the i-th name and holds those before it.
    const Members in_before = in_;
    Search result = Search::none;
    for (std::size_t p = 0; p < n_ && result == Search::none; ++p) {
      if (!generator[p] || in_before[p]) continue;
      allowed_[p] = 0;
      const Members saved_in = in_;
      result = node(found);
      in_ = saved_in;
      allowed_[p] = 1;
      if (result != Search::none) break;
      // From here on W holds p and, with it, what in_ reaches.
      in_[p] = 1;
      Members closed;
      if (!sets_.close(in_, closed)) return Search::spent;
      for (std::size_t q = 0; q < n_; ++q) {
        if (closed[q] && allowed_[q]) in_[q] = 1;
      }
    }
    in_ = in_before;
    return result;
  }

  SetClosure& sets_;
  std::size_t n_;
  std::size_t avoid_;
  Members allowed_;
  Goal& goal_;
  Members in_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_AVOIDING_SEARCH_H_
