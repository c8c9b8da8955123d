// The minimal sets that meet every set of a family (the minimal
// transversals of a hypergraph), listed one at a time under a work budget.
#ifndef FDPRESERVE_ANALYSIS_MINIMAL_TRANSVERSALS_H_
#define FDPRESERVE_ANALYSIS_MINIMAL_TRANSVERSALS_H_

#include <algorithm>
#include <cstddef>
#include <vector>

#include "analysis/closure/set_closure.h"
#include "analysis/closure/work_budget.h"

namespace fdpreserve::core {

using Positions = std::vector<std::size_t>;

// Calls visit(h) for each minimal set h of positions that meets every edge,
// until visit answers other than Search::none. Branches on the first edge
// not yet met: take its first element, or leave that out for good and take
// the next; a branch ends once a taken element meets no edge alone, since
// taking more cannot make the set minimal again.
template <class Visit>
class MinimalTransversals {
 public:
  MinimalTransversals(const std::vector<Positions>& edges, std::size_t n, WorkBudget& budget,
                      Visit& visit)
      : edges_(edges), taken_(n, 0), left_out_(n, 0), budget_(budget), visit_(visit) {}

  Search run() { return step(); }

 private:
  bool meets(const Positions& edge) const {
    return std::any_of(edge.begin(), edge.end(), [&](std::size_t p) { return taken_[p]; });
  }
  // Every taken element is the only taken one in some edge.
  bool minimal() const {
    for (std::size_t p : chosen_) {
      bool alone = std::any_of(edges_.begin(), edges_.end(), [&](const Positions& edge) {
        return std::all_of(edge.begin(), edge.end(),
                           [&](std::size_t q) { return q == p || !taken_[q]; }) &&
               std::find(edge.begin(), edge.end(), p) != edge.end();
      });
      if (!alone) return false;
    }
    return true;
  }

  // At most as deep as a transversal has names; every step is charged to the
  // budget.
  Search step() {  // NOLINT(misc-no-recursion)
    if (budget_.spent()) return Search::spent;
    budget_.charge(1 + edges_.size() / 32);
    if (!minimal()) return Search::none;
    auto open = std::find_if(edges_.begin(), edges_.end(),
                             [&](const Positions& edge) { return !meets(edge); });
    if (open == edges_.end()) return visit_(taken_);
    Positions undo;
    Search result = Search::none;
    for (std::size_t p : *open) {
      if (left_out_[p]) continue;
      taken_[p] = 1;
      chosen_.push_back(p);
      result = step();
      chosen_.pop_back();
      taken_[p] = 0;
      if (result != Search::none) break;
      left_out_[p] = 1;
      undo.push_back(p);
    }
    for (std::size_t p : undo)
      left_out_[p] = 0;
    return result;
  }

  const std::vector<Positions>& edges_;
  Members taken_;
  Members left_out_;
  Positions chosen_;
  WorkBudget& budget_;
  Visit& visit_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MINIMAL_TRANSVERSALS_H_
