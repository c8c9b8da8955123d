// Everything the explanation of a decomposition answers, computed one
// question after the other on the same input.
#ifndef FDPRESERVE_ANALYSIS_ANALYSIS_H_
#define FDPRESERVE_ANALYSIS_ANALYSIS_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/stop_request.h"
#include "analysis/forms/design_forms.h"
#include "analysis/lossless/lossless_explanation.h"
#include "analysis/preservation/explanation.h"
#include "model/interned.h"

namespace fdpreserve::core {

// What becomes of the steps of derived dependencies, most of the work and
// memory on a large input.
enum class DerivedSteps {
  none,    // not shown
  kept,    // traced with the rest, all kept
  traced,  // traced one at a time as a writer asks for them
};

struct Analysis {
  Explanation preservation;
  LosslessExplanation lossless;
  DesignForms forms;
  std::unique_ptr<DerivationTracer> tracer;  // with DerivedSteps::traced

  // The derivation of dependency `d`: kept, traced now (valid until the
  // next call), or an empty one.
  const Derivation& derivation_of(std::size_t d) const;
};

// `budget`: the work for the keys of R and for the normal form of each
// sub-schema (see work_budget.h). `stop` is polled throughout (see
// stop_request.h).
Analysis analyse_decomposition(const InternedInput& input,
                               DerivedSteps derived_steps = DerivedSteps::kept,
                               std::uint64_t budget = kDefaultWorkBudget, StopFlag stop = nullptr);

// The same, with `implying` = implying_subset(input) (cover.h) built already:
// it depends on the dependencies alone, so a caller that has it for other
// sub-schemas of the same input need not build it again.
Analysis analyse_decomposition(const InternedInput& input, DerivedSteps derived_steps,
                               std::uint64_t budget, DependencyIndex implying,
                               StopFlag stop = nullptr);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_ANALYSIS_H_
