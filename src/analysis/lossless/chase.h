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
// The tableau is never stored whole: a row keeps only the cells it shares
// with other rows (its sub-schema's and those the chase has merged), as
// classes of equal values per column, and only pairs of rows that share a
// value are ever compared.
#ifndef FDPRESERVE_ANALYSIS_CHASE_H_
#define FDPRESERVE_ANALYSIS_CHASE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/stop_request.h"
#include "model/id_lists.h"

// One step: two rows that agree on `agree` are made to agree on `equated`,
// the attributes of R in the closure of `agree` on which they differed.
struct ChaseStep {
  std::uint32_t first_row = 0;  // positions of the sub-schemas, first_row < second_row
  std::uint32_t second_row = 0;
  std::vector<AttributeId> agree;  // sorted
  std::vector<AttributeId> equated;
};

struct ChaseLimits {
  std::size_t max_steps = 1000;     // steps recorded; the chase itself goes on
  std::size_t max_cells = 1000000;  // rows x columns up to which the tableau is given
  StopFlag stop = nullptr;          // polled at every step of the chase
};

struct ChaseResult {
  // None when there is no sub-schema: there is no join to test.
  std::optional<bool> lossless;
  // Lossless: the sub-schema whose row became whole first.
  std::optional<std::uint32_t> whole_row;
  std::vector<AttributeId> attributes;  // R, sorted: the columns
  // The steps in the order they happened, up to max_steps; a lossless chase
  // stops at the step that makes a row whole.
  std::vector<ChaseStep> steps;
  bool steps_complete = true;
  // The tableau when the chase stopped, row by row, one value per column: 0
  // for the distinguished value, else the 1-based number of the first row
  // that holds the value. Empty when rows x columns exceeds max_cells. For a
  // lossy join it is a counterexample: it satisfies every dependency on R,
  // no row is distinguished everywhere, yet the join of its projections
  // holds the row that is.
  std::vector<std::uint32_t> tableau;
};

// Chases the tableau of `schemas` under the dependencies of `index`;
// `attribute_count` bounds the ids. When every left side of `index` lies
// within R, the rows that agree on a left side are made to agree on its
// right side, one dependency at a time; otherwise pairs of rows that share a
// value are compared, under closures.
ChaseResult chase(const IdLists& schemas, const DependencyIndex& index, std::size_t attribute_count,
                  const ChaseLimits& limits = {});

#endif  // FDPRESERVE_ANALYSIS_CHASE_H_
