// The lossless-join test of a decomposition: the chase.
//
// The tableau has one row per sub-schema and one column per attribute of R,
// the attributes of all the sub-schemas. A row holds the distinguished value
// on the attributes of its sub-schema and a value of its own everywhere
// else. Whenever two rows agree on a set X of columns, they are made to agree
// on every column in the closure of X; closures run under all the
// dependencies, so attributes outside R take part in them, and the
// dependencies that count are exactly those that follow on R. The join is
// lossless exactly when some row ends up distinguished on all of R.
//
// Quick sound tests come first (quick_join.h): on stars, chains, trees and
// vertical partitions they decide in about linear time which row becomes
// whole, or that none can. The chase itself runs when they do not decide,
// and for the steps and the tableau when it is cheap or a counterexample is
// owed. It never stores the tableau whole: a row keeps only the cells it
// shares with other rows (its sub-schema's and those the chase has merged),
// as classes of equal values per column, and only pairs of rows that share
// a value are ever compared. It runs under a work budget (one unit per cell
// shared, pair of rows queued or compared, row looked at, closure begun and
// dependency fired), so its memory too is bounded by the budget; when the
// budget runs out before anything decides, the answer is: not decided.
#ifndef FDPRESERVE_ANALYSIS_CHASE_H_
#define FDPRESERVE_ANALYSIS_CHASE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/closure/closure_cache.h"
#include "analysis/closure/closure_engine.h"
#include "analysis/closure/stop_request.h"
#include "analysis/closure/work_budget.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

// One step: two rows that agree on `agree` are made to agree on `equated`,
// the attributes of R in the closure of `agree` on which they differed.
struct ChaseStep {
  std::uint32_t first_row = 0;  // positions of the sub-schemas, first_row < second_row
  std::uint32_t second_row = 0;
  std::vector<AttributeId> agree;  // sorted
  std::vector<AttributeId> equated;
};

struct ChaseLimits {
  std::size_t max_steps = 1000;             // steps recorded; the chase itself goes on
  std::size_t max_cells = 1000000;          // rows x columns up to which the tableau is given
  StopFlag stop = nullptr;                  // polled at every step of the chase
  std::uint64_t work = kDefaultWorkBudget;  // the budget of the tests and the chase
  // The ids that the closures kept for reuse may hold, in each cache of the
  // quick tests and the chase (see closure_cache.h).
  std::size_t kept_closure_ids = kKeptClosureIds;
};

struct ChaseResult {
  // None when there is no sub-schema (there is no join to test) or when the
  // work budget ran out before the join was decided.
  std::optional<bool> lossless;
  // False exactly when the budget ran out first.
  bool decided = true;
  // Lossless: the sub-schema whose row became whole first.
  std::optional<std::uint32_t> whole_row;
  // True when the quick tests gave the verdict and the chase did not run to
  // one (it was not run, or its share of the budget ran out): `whole_row` is
  // then the row the quick tests followed to the end, and there are no steps
  // and no tableau.
  bool by_quick_tests = false;
  std::vector<AttributeId> attributes;  // R, sorted: the columns
  // The steps in the order they happened, up to max_steps; a lossless chase
  // stops at the step that makes a row whole. None, with steps_complete
  // false, when the quick tests decided and the chase was cut short.
  std::vector<ChaseStep> steps;
  bool steps_complete = true;
  // The tableau when the chase stopped, row by row, one value per column: 0
  // for the distinguished value, else the 1-based number of the first row
  // that holds the value. Empty when rows x columns exceeds max_cells, or
  // when the quick tests decided and the chase was cut short. For a
  // lossy join it is a counterexample: it satisfies every dependency on R,
  // no row is distinguished everywhere, yet the join of its projections
  // holds the row that is.
  std::vector<std::uint32_t> tableau;
};

// Decides the join of `schemas` under the dependencies of `index`, by the
// quick tests and the chase; `attribute_count` bounds the ids. With
// max_steps and max_cells 0 only the verdict is wanted. In the chase, when every left side of
// `index` lies within R, the rows that agree on a left side are made to agree on its right side,
// one dependency at a time; otherwise pairs of rows that share a value are compared, under
// closures.
ChaseResult chase(const IdLists& schemas, const DependencyIndex& index, std::size_t attribute_count,
                  const ChaseLimits& limits = {});

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_CHASE_H_
