// Why a decomposition preserves its dependencies or not, dependency by
// dependency, and what to add to it so that nothing is lost.
//
// G below is the set of dependencies that hold within the single sub-schemas:
// every X -> Y that follows from all the dependencies with X and Y inside
// one sub-schema. A dependency is preserved when it follows from G.
#ifndef FDPRESERVE_ANALYSIS_EXPLANATION_H_
#define FDPRESERVE_ANALYSIS_EXPLANATION_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/answer_kinds.h"
#include "analysis/closure/closure_engine.h"
#include "analysis/closure/stop_request.h"
#include "model/interned.h"

namespace fdpreserve::core {

// One visit to a sub-schema R while the reached set Z grows from a left side:
// `from` is Z ∩ R, and `gained` the attributes of R outside Z that lie in the
// closure of `from` under all the dependencies. Both sorted, each id once.
struct Step {
  std::uint32_t schema = 0;  // position of R in the decomposition
  std::vector<AttributeId> from;
  std::vector<AttributeId> gained;
};

// How a dependency is derived, or how far the derivation of a lost one gets.
struct Derivation {
  // derived: visits that reach the right side, each gaining something.
  // lost: visits until no sub-schema adds anything.
  std::vector<Step> steps;
  std::vector<AttributeId> reached;  // lost: the closure of the left side under G
  std::vector<AttributeId> missing;  // lost: the right side outside `reached`
};

inline constexpr std::uint32_t kNoDerivation = 0xffffffffU;

// Kept small: a large input has a million of these, and few derivations are
// asked for.
struct DependencyExplanation {
  DependencyStatus status = DependencyStatus::trivial;
  std::uint32_t schema = 0;  // local: the first sub-schema that holds both sides
  // derived (when asked for) and lost: its entry in Explanation::derivations.
  std::uint32_t derivation = kNoDerivation;
};

struct Explanation {
  bool preserving = true;                           // the verdict of is_dependency_preserving
  std::vector<DependencyExplanation> dependencies;  // in input order
  std::vector<Derivation> derivations;
  std::optional<std::size_t> first_lost;  // the first lost dependency
  // Sub-schemas to add, each sorted with each id once, so that the decomposition
  // preserves every dependency; empty when nothing is lost.
  std::vector<std::vector<AttributeId>> repair;
  // The verdict on the decomposition with the repair added: checked, not
  // assumed.
  bool repair_preserves = true;

  // The derivation of dependency `d`; an empty one when it has none.
  const Derivation& derivation_of(std::size_t d) const;
};

// How many dependencies have each status, indexed by the status.
using StatusCounts = std::array<std::size_t, kDependencyStatuses.size()>;
StatusCounts status_counts(const Explanation& explanation);

// Classifies every dependency of `input` and proposes a repair. Without
// `derived_steps` derived dependencies get no derivation, which saves most of
// the work when only the lost ones are shown. `stop` is polled for every
// dependency.
Explanation explain_preservation(const InternedInput& input, bool derived_steps = true,
                                 StopFlag stop = nullptr);

// The steps of derived dependencies traced one at a time, for a writer that
// shows them as it goes rather than holding them all: a million derived
// dependencies have about a gigabyte of steps.
class DerivationTracer {
 public:
  // `closures_under` must imply every dependency of `input`
  // (implying_subset in cover.h gives such a set, with cheap closures).
  DerivationTracer(const InternedInput& input, DependencyIndex closures_under);
  ~DerivationTracer();
  DerivationTracer(const DerivationTracer&) = delete;
  DerivationTracer& operator=(const DerivationTracer&) = delete;

  // The steps that derive dependency `d`, which must be derived: the same as
  // explain_preservation gives it. Valid until the next call.
  const Derivation& derive(std::size_t d);

 private:
  struct State;
  const InternedInput& input_;
  DependencyIndex closures_under_;
  std::unique_ptr<State> state_;
  Derivation derivation_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_EXPLANATION_H_
