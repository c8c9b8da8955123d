// The lossless-join test of a decomposition under functional and
// multivalued dependencies: the chase with both rules, on the whole tableau.
//
// One column per name of the input (multivalued dependencies are full over
// all of them), one row per sub-schema to begin with, distinguished (0) on
// its names and holding its own value (its number, from 1) elsewhere.
// Whenever two rows agree on a set A of columns, they are made to agree on
// the closure of A, and for every block B of the dependency basis of A the
// two rows that take B from one and the rest from the other join the
// tableau: the functional and the multivalued dependencies that follow, as
// the rules of the chase need only those that hold. When nothing changes,
// the tableau satisfies every dependency; the join is lossless exactly when
// some row is distinguished on all of R, the names of the sub-schemas.
// With multivalued dependencies the tableau can grow exponentially: the
// chase runs under a work budget (one unit per cell of the first rows, of
// a pair of rows compared, of a row added and of the rows rewritten when
// values are equated, per closure begun and dependency fired), which bounds
// its time and memory, and says so when the budget ran out before anything
// decided. A quick sound test
// (mixed_quick_join.h) comes first; the chase itself then runs only when
// the test does not decide, or on a small tableau, for its rows.
#ifndef FDPRESERVE_ANALYSIS_MVD_MIXED_CHASE_H_
#define FDPRESERVE_ANALYSIS_MVD_MIXED_CHASE_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/closure/work_budget.h"
#include "analysis/mvd/dependency_basis.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

struct MixedChase {
  // None when there is no sub-schema or the budget ran out first.
  std::optional<bool> lossless;
  bool decided = true;
  // Lossless: the row that became distinguished on R.
  std::optional<std::uint32_t> whole_row;
  // The quick test gave the verdict and the chase did not run to one: the
  // whole row is the sub-schema's row it followed, and there are no rows.
  bool by_quick_tests = false;
  // The tableau when the chase stopped, one value per name of the input
  // (the columns are the ids), its first rows those of the sub-schemas (as
  // the chase has changed them); values are 0 or the number of the
  // sub-schema whose row the value came from. Lossy: a counterexample, a
  // relation that satisfies every dependency whose projections join to a
  // row that no row of it is.
  std::vector<std::vector<std::uint32_t>> rows;
};

MixedChase chase_with_multivalued(const IdLists& schemas, MixedClosure& mixed, WorkBudget& budget);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_MIXED_CHASE_H_
