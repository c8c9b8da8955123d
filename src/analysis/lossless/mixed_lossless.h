// The lossless-join explanation of a decomposition under functional and
// multivalued dependencies together: the chase with both rules
// (mvd/mixed_chase.h) put into the form of the chase with functional ones
// alone, a key of R under every functional dependency that follows, and the
// same full repair as explain_lossless_join gives.
#ifndef FDPRESERVE_ANALYSIS_LOSSLESS_MIXED_LOSSLESS_H_
#define FDPRESERVE_ANALYSIS_LOSSLESS_MIXED_LOSSLESS_H_

#include "analysis/lossless/lossless_explanation.h"
#include "analysis/mvd/dependency_basis.h"

namespace fdpreserve::core {

// `preservation` is the explanation of the same input, `mixed` the closure
// under its dependencies of both kinds. The chase records no steps (its
// steps are empty with steps_complete false); its tableau may have more rows
// than there are sub-schemas, the rows the multivalued dependencies added,
// and is given up to limits.max_cells cells, none when the quick test alone
// decided (by_quick_tests). Each chase takes limits.work.
LosslessExplanation explain_mixed_lossless_join(const InternedInput& input,
                                                const Explanation& preservation,
                                                MixedClosure& mixed, const ChaseLimits& limits);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_LOSSLESS_MIXED_LOSSLESS_H_
