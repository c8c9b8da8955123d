/*
 * Builds a proposal in two stages: a minimal cover of the dependencies on R, then sub-schemas by
 * the method the goal selects. R is the sorted union of the input's sub-schemas. One dependency
 * index serves the cover, the closure computer and the flags for the synthesis, while the 4NF
 * branch works from an index of the functional dependencies and the input's multivalued ones.
 */
#include "analysis/proposal/proposal.h"

#include "analysis/closure/closure_engine.h"
#include "analysis/forms/key.h"
#include "analysis/mvd/fourth_decomposition.h"
#include "analysis/preservation/cover.h"
#include "analysis/proposal/bcnf_decomposition.h"
#include "analysis/proposal/synthesis.h"

namespace fdpreserve::core {

Proposal propose_design(const InternedInput& input, NormalForm goal, std::uint64_t budget,
                        StopFlag stop) {
  const DependencyIndex implying = implying_subset(input, stop);
  return propose_design(input, implying, goal, budget, stop);
}

Proposal propose_design(const InternedInput& input, const DependencyIndex& implying,
                        NormalForm goal, std::uint64_t budget, StopFlag stop) {
  Proposal proposal;
  proposal.goal = goal;
  proposal.relation = input.schemas.ids;
  keep_distinct_sorted(proposal.relation);
  // This counter is for the cover alone; the decompositions below receive the full budget value
  // afresh.
  WorkBudget projection_budget{budget, 0, stop};
  proposal.cover = minimal_cover(input, proposal.relation, implying, projection_budget);
  // The cover is already filled in at this return; schemas stays empty.
  if (proposal.relation.empty()) return proposal;
  poll_stop(stop);

  const std::size_t n = input.attribute_count();
  ClosureComputer closure(implying, n);
  if (goal == NormalForm::fourth) {
    // Split on what breaks 4NF under both kinds; with functional
    // dependencies alone that is what breaks BCNF.
    const DependencyIndex fds = functional_index(input);
    MixedClosure mixed(fds, input.mvd_lhs, input.mvd_rhs, n);
    proposal.schemas = decompose_into_fourth(proposal.relation, mixed, budget, stop).schemas;
  } else if (goal == NormalForm::boyce_codd) {
    proposal.schemas =
        decompose_into_bcnf(proposal.cover.dependencies, proposal.relation, closure, budget, stop);
  } else {
    Synthesis synthesis = synthesize_third_normal_form(
        proposal.cover.dependencies, proposal.relation, closure, brought_in(implying, n));
    proposal.schemas = std::move(synthesis.schemas);
    proposal.key_added = synthesis.key_added;
  }
  return proposal;
}

}  // namespace fdpreserve::core
