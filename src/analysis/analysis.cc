#include "analysis/analysis.h"

#include <utility>

#include "analysis/lossless/mixed_lossless.h"
#include "analysis/mvd/dependency_basis.h"
#include "analysis/mvd/mixed_forms.h"
#include "analysis/preservation/cover.h"

namespace fdpreserve::core {

Analysis analyse_decomposition(const InternedInput& input, DerivedSteps derived_steps,
                               std::uint64_t budget, StopFlag stop) {
  // The chase, the keys and the normal forms take many closures: under a
  // part of the dependencies that implies all of them they are cheaper.
  DependencyIndex implying = implying_subset(input, stop);
  return analyse_decomposition(input, derived_steps, budget, std::move(implying), stop);
}

Analysis analyse_decomposition(const InternedInput& input, DerivedSteps derived_steps,
                               std::uint64_t budget, DependencyIndex implying, StopFlag stop) {
  Analysis analysis;
  analysis.preservation = explain_preservation(input, derived_steps == DerivedSteps::kept, stop);
  ChaseLimits limits;
  limits.stop = stop;
  limits.work = budget;
  if (input.mvd_lhs.size() > 0) {
    // Preservation stays a question about the functional dependencies; the
    // join, the keys and the forms answer under both kinds.
    const DependencyIndex fds = functional_index(input);
    MixedClosure mixed(fds, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    analysis.lossless = explain_mixed_lossless_join(input, analysis.preservation, mixed, limits);
    analysis.forms = analyse_mixed_forms(input.schemas, mixed, budget, stop);
    if (derived_steps == DerivedSteps::traced) {
      analysis.tracer = std::make_unique<DerivationTracer>(input, std::move(implying));
    }
    return analysis;
  }
  analysis.lossless = explain_lossless_join(input, analysis.preservation, implying, limits);
  analysis.forms = analyse_forms(input.schemas, implying, input.attribute_count(),
                                 analysis.lossless.key, budget, stop);
  if (derived_steps == DerivedSteps::traced) {
    analysis.tracer = std::make_unique<DerivationTracer>(input, std::move(implying));
  }
  return analysis;
}

const Derivation& Analysis::derivation_of(std::size_t d) const {
  const DependencyExplanation& e = preservation.dependencies[d];
  if (e.derivation == kNoDerivation && e.status == DependencyStatus::derived && tracer) {
    return tracer->derive(d);
  }
  return preservation.derivation_of(d);
}

}  // namespace fdpreserve::core
