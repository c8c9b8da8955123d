// A design to start from, for R, all the names of the sub-schemas, under the
// input's dependencies on R: a 3NF synthesis, lossless and preserving every
// dependency on R, or a BCNF decomposition, lossless, that may give some up.
// Both rest on a minimal cover of the dependencies on R. The same input gives
// the same proposal. Whether a proposal keeps its promises is for the tests
// of the decomposition themselves to say: run analyse_decomposition on the
// input with the proposal's sub-schemas in place of its own.
#ifndef FDPRESERVE_ANALYSIS_PROPOSAL_H_
#define FDPRESERVE_ANALYSIS_PROPOSAL_H_

#include <cstdint>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/work_budget.h"
#include "analysis/forms/normal_forms.h"
#include "analysis/proposal/minimal_cover.h"
#include "model/interned.h"

namespace fdpreserve::core {

struct Proposal {
  NormalForm goal = NormalForm::third;  // third, boyce_codd or fourth
  std::vector<AttributeId> relation;    // R, sorted
  MinimalCover cover;
  IdLists schemas;         // each sorted; none when R is empty
  bool key_added = false;  // 3NF: the last sub-schema is a key of R added
};

// `goal` NormalForm::third, NormalForm::boyce_codd or NormalForm::fourth
// (a 4NF decomposition under the functional and multivalued dependencies,
// lossless; the cover is of the functional ones). `budget` bounds the
// projection of the dependencies onto R, when they name names outside it,
// and the normal-form search of each part of a BCNF or 4NF decomposition. `stop` is
// polled as the budgets are charged and between the parts of the work.
Proposal propose_design(const InternedInput& input, NormalForm goal,
                        std::uint64_t budget = kDefaultWorkBudget, StopFlag stop = nullptr);

// The same, with `implying` = implying_subset(input) (cover.h) built already,
// which the checks of the proposal (analysis.h) can use too.
Proposal propose_design(const InternedInput& input, const DependencyIndex& implying,
                        NormalForm goal, std::uint64_t budget = kDefaultWorkBudget,
                        StopFlag stop = nullptr);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_PROPOSAL_H_
