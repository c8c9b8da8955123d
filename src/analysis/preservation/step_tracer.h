// The steps of a derivation: sub-schema visits from a left side, each
// recorded with what it starts from and what it gains.
#ifndef FDPRESERVE_ANALYSIS_STEP_TRACER_H_
#define FDPRESERVE_ANALYSIS_STEP_TRACER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/marks.h"
#include "analysis/closure/schema_index.h"
#include "analysis/preservation/explanation.h"
#include "model/key_numbers.h"

namespace fdpreserve::core {

// Visits sub-schemas from a left side as the preservation test defines it,
// recording each visit that gains something: Z starts as the left side, a
// visit to R adds (Z ∩ R)⁺ ∩ R, and R is visited again only when an attribute
// of R has arrived since. The same visit recurs across dependencies, so what
// each visit reaches within R is kept, within a memory budget.
class StepTracer {
 public:
  StepTracer(const SchemaIndex& schemas, const DependencyIndex& closures_under,
             std::size_t attribute_count)
      : schemas_(schemas),
        empty_set_reaches_(!closures_under.always_ready().empty()),
        closure_(closures_under, attribute_count),
        reached_(attribute_count),
        wanted_(attribute_count),
        in_schema_(attribute_count),
        queued_(schemas.members.size()) {}

  // Steps from `lhs` until every attribute of `rhs` is reached or, when
  // `to_the_end`, until no sub-schema adds anything. Returns what was
  // reached, sorted. `lhs` and `rhs` sorted, each id once.
  std::vector<AttributeId> trace(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs,
                                 bool to_the_end, std::vector<Step>& steps);

 private:
  static constexpr std::size_t kKeptIdsBudget = std::size_t{1} << 24;

  // (from)⁺ ∩ R without `from`, sorted.
  std::span<const AttributeId> within_schema(std::uint32_t schema,
                                             std::span<const AttributeId> members,
                                             std::span<const AttributeId> from);

  // A derivation needs only the steps that lead to the right side. Walking
  // back from it, a step stays when it gains an attribute that the right side
  // or a later step that stays needs, and then what it starts from is needed.
  // Each step that stays still starts from exactly the reached attributes of
  // its sub-schema, and what it gains is still new.
  void keep_needed_steps(std::vector<Step>& steps);
  void enqueue(std::uint32_t schema);
  void enqueue_holders(AttributeId a);

  const SchemaIndex& schemas_;
  const bool empty_set_reaches_;
  ClosureComputer closure_;
  Marks reached_;
  Marks wanted_;
  Marks in_schema_;
  Marks queued_;
  std::vector<std::uint32_t> queue_;
  std::vector<AttributeId> found_;
  // Visits done: the sub-schema and `from` as the key, what they reach
  // within the sub-schema as the value.
  DependencyLists kept_;
  KeyNumbers kept_numbers_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_STEP_TRACER_H_
