#include "analysis/analysis.h"

Analysis analyse_decomposition(const InternedInput& input, DerivedSteps derived_steps) {
  Analysis analysis;
  analysis.preservation = explain_preservation(input, derived_steps == DerivedSteps::kept);
  analysis.lossless = explain_lossless_join(input, analysis.preservation);
  if (derived_steps == DerivedSteps::traced) {
    analysis.tracer = std::make_unique<DerivationTracer>(input);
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
