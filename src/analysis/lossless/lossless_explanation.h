// Whether the join of a decomposition is lossless, why, a key of R, and the
// sub-schema that makes the join lossless when the repair of the
// preservation test leaves it lossy.
#ifndef FDPRESERVE_ANALYSIS_LOSSLESS_EXPLANATION_H_
#define FDPRESERVE_ANALYSIS_LOSSLESS_EXPLANATION_H_

#include <cstdint>
#include <vector>

#include "analysis/lossless/chase.h"
#include "analysis/preservation/explanation.h"
#include "model/interned.h"

namespace fdpreserve::core {

// What the verdict on the full repair rests on.
enum class RepairBasis : std::uint8_t {
  // Both tests run again on the repaired decomposition decided it.
  checked,
  // The budget left the chase of the repaired decomposition open, but it
  // preserves the dependencies (checked) and one of its sub-schemas holds a
  // key of all its attributes: such a decomposition has a lossless join.
  theorem,
};

struct LosslessExplanation {
  ChaseResult chase;
  // A key of R, all the attributes of the sub-schemas, under the dependencies
  // on R; empty with no sub-schema.
  std::vector<AttributeId> key;
  // Added after the preservation repair when the join is still lossy: a key
  // of the attributes of the decomposition with that repair. Empty or one
  // sub-schema.
  std::vector<std::vector<AttributeId>> repair;
  // The decomposition with both repairs added preserves the dependencies and
  // has a lossless join (or has no sub-schema and nothing lost), on the
  // ground `repair_basis` names.
  bool repair_holds = true;
  RepairBasis repair_basis = RepairBasis::checked;
};

// `preservation` is the explanation of the same input; `index` holds
// dependencies that imply all of the input's (implying_subset in cover.h:
// closures under it are cheaper).
LosslessExplanation explain_lossless_join(const InternedInput& input,
                                          const Explanation& preservation,
                                          const DependencyIndex& index,
                                          const ChaseLimits& limits = {});

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_LOSSLESS_EXPLANATION_H_
