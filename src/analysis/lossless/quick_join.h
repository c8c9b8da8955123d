// Quick, sound tests of the lossless join, in time about linear in the
// decomposition on the usual shapes (stars, chains, trees, vertical
// partitions), that leave the chase only what they cannot decide.
//
// Both rest on the chase's tableau (see chase.h), with row i distinguished on
// its sub-schema S_i:
//
// - Row i can only become whole if the closure of S_i covers R: the chase
//   gives a row the distinguished value only on names in that closure. A name
//   of R that no dependency brings in is in the closure of exactly the sets
//   that hold it, so only rows holding all such names are candidates; when no
//   candidate's closure covers R, the join is lossy.
// - One row followed alone: when row i holds the distinguished value on a set
//   T, it agrees with row j on T ∩ S_j, and the chase gives it the
//   distinguished value on every name of S_j in the closure of T ∩ S_j. T
//   grows that way from S_i, driven by a queue of the sub-schemas that share
//   a name newly added to T; when it reaches R, row i becomes whole and the
//   join is lossless. This covers joining lossless two-part joins one after
//   the other, (T ∩ S) -> S − T, and more. The chase may still make a row
//   whole where this fails (by equating values of no row's own sub-schema).
#ifndef FDPRESERVE_ANALYSIS_QUICK_JOIN_H_
#define FDPRESERVE_ANALYSIS_QUICK_JOIN_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/closure/closure_cache.h"
#include "analysis/closure/closure_engine.h"
#include "analysis/closure/work_budget.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

struct QuickJoin {
  // True: lossless, row `whole_row` becomes whole; false: lossy; none: not
  // decided by these tests (or the budget ran out).
  std::optional<bool> lossless;
  std::optional<std::uint32_t> whole_row;
};

// `members`: the sub-schemas, each sorted with each id once; `attributes`:
// R, their union, sorted. Closures run under `closure`'s index, so names
// outside R take part. Work is charged to `budget` (one unit per closure
// begun, dependency fired, and sub-schema queued). The closures kept for
// reuse hold a few ids per id of the input, and at most `kept_ids_bound`.
QuickJoin quick_join_test(const IdLists& members, const std::vector<AttributeId>& attributes,
                          ClosureComputer& closure, WorkBudget& budget,
                          std::size_t kept_ids_bound = kKeptClosureIds);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_QUICK_JOIN_H_
