// Everything the explanation of a decomposition answers, computed one
// question after the other on the same input.
#ifndef FDPRESERVE_ANALYSIS_ANALYSIS_H_
#define FDPRESERVE_ANALYSIS_ANALYSIS_H_

#include "analysis/explanation.h"
#include "analysis/lossless_explanation.h"
#include "model/interned.h"

struct Analysis {
  Explanation preservation;
  LosslessExplanation lossless;
};

// Without `derived_steps` derived dependencies get no derivation (see
// explain_preservation).
Analysis analyse_decomposition(const InternedInput& input, bool derived_steps = true);

#endif  // FDPRESERVE_ANALYSIS_ANALYSIS_H_
