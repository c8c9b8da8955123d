#include "analysis/analysis.h"

#include <utility>

#include "analysis/cover.h"

Analysis analyse_decomposition(const InternedInput& input, DerivedSteps derived_steps,
                               std::uint64_t budget) {
  Analysis analysis;
  analysis.preservation = explain_preservation(input, derived_steps == DerivedSteps::kept);
  // The chase, the keys and the normal forms take many closures: under a
  // part of the dependencies that implies all of them they are cheaper.
  DependencyIndex index = implying_subset(input);
  analysis.lossless = explain_lossless_join(input, analysis.preservation, index);
  analysis.forms =
      analyse_forms(input.schemas, index, input.attribute_count(), analysis.lossless.key, budget);
  if (derived_steps == DerivedSteps::traced) {
    analysis.tracer = std::make_unique<DerivationTracer>(input, std::move(index));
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
