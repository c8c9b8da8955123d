#include "analysis/preservation/explanation.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/schema_index.h"
#include "analysis/closure/single_closures.h"
#include "analysis/preservation/cover.h"
#include "analysis/preservation/preservation.h"
#include "analysis/preservation/reach_search.h"
#include "analysis/preservation/repair.h"
#include "analysis/preservation/step_tracer.h"

namespace fdpreserve::core {

// The statuses come from the same search as the verdict: the cover's open
// members are searched first, and when all of them hold, every dependency
// holds. Only then are single dependencies searched, and the steps are traced
// afresh by plain sub-schema visits, so that each step stands on its own.

const Derivation& Explanation::derivation_of(std::size_t d) const {
  static const Derivation kNone;
  std::uint32_t i = dependencies[d].derivation;
  return i == kNoDerivation ? kNone : derivations[i];
}

StatusCounts status_counts(const Explanation& explanation) {
  StatusCounts counts{};
  for (const DependencyExplanation& e : explanation.dependencies)
    ++counts[index_of(e.status)];
  return counts;
}

namespace {

// Sets the status of every dependency, with the derivations asked for, and
// returns the lost ones as X -> what is missing. Its working data is gone
// once it returns, before the repair is checked.
DependencyLists classify(const InternedInput& input, bool derived_steps, StopFlag stop,
                         Explanation& result) {
  const std::size_t attribute_count = input.attribute_count();
  result.dependencies.resize(input.dependency_count());

  std::vector<std::uint32_t> position;  // of each nontrivial dependency in the input
  const DependencyLists all = nontrivial(input.lhs, input.rhs, &position);
  const SchemaIndex schemas(input.schemas, attribute_count);
  std::vector<std::uint32_t> within_one;
  std::vector<std::uint32_t> open;
  for (std::uint32_t d = 0; d < all.size(); ++d) {
    DependencyExplanation& explained = result.dependencies[position[d]];
    if (auto schema = schemas.first_holding_all(all.lhs[d], all.rhs[d])) {
      explained.status = DependencyStatus::local;
      explained.schema = *schema;
      within_one.push_back(d);
    } else {
      open.push_back(d);
    }
  }
  DependencyLists lost;
  if (open.empty()) return lost;

  const DependencyLists local = group_by_lhs(all, within_one);
  const DependencyLists groups = group_by_lhs(all, open);
  ReachSearch search(schemas, local, attribute_count);
  const Cover cover = build_cover(local, groups, search, attribute_count);
  search.enable_visits(cover.index);
  // Every member is searched, even past a lost one: each that holds is
  // learned, and the searches of single dependencies below then mostly end
  // in the closure under what was learned.
  bool members_hold = true;
  for (std::uint32_t g : cover.open_members) {
    poll_stop(stop);
    if (!search.holds(groups.lhs[g], groups.rhs[g])) members_hold = false;
  }

  // What the search has learned answers most questions at once.
  SingleClosures known_singles(search.known(), attribute_count);
  StepTracer tracer(schemas, cover.index, attribute_count);
  for (std::uint32_t d : open) {
    poll_stop(stop);
    DependencyExplanation& explained = result.dependencies[position[d]];
    bool holds = members_hold || search.covered_by_classes(all.lhs[d], all.rhs[d]) ||
                 known_singles.cover(all.lhs[d], all.rhs[d]) ||
                 search.holds(all.lhs[d], all.rhs[d]);
    explained.status = holds ? DependencyStatus::derived : DependencyStatus::lost;
    if (holds && !derived_steps) continue;
    explained.derivation = static_cast<std::uint32_t>(result.derivations.size());
    Derivation& derivation = result.derivations.emplace_back();
    std::vector<AttributeId> reached =
        tracer.trace(all.lhs[d], all.rhs[d], /*to_the_end=*/!holds, derivation.steps);
    if (holds) continue;
    std::span<const AttributeId> rhs = all.rhs[d];
    std::set_difference(rhs.begin(), rhs.end(), reached.begin(), reached.end(),
                        std::back_inserter(derivation.missing));
    derivation.reached = std::move(reached);
    lost.lhs.add_list(all.lhs[d]);
    lost.rhs.add_list(derivation.missing);
    if (!result.first_lost || position[d] < *result.first_lost) result.first_lost = position[d];
  }
  return lost;
}

}  // namespace

Explanation explain_preservation(const InternedInput& input, bool derived_steps, StopFlag stop) {
  const std::size_t attribute_count = input.attribute_count();
  Explanation result;
  const DependencyLists lost = classify(input, derived_steps, stop, result);
  poll_stop(stop);
  result.preserving = lost.size() == 0;
  if (result.preserving) return result;

  result.repair = repair_for(input.schemas, lost, attribute_count);
  IdLists repaired = input.schemas;
  for (const std::vector<AttributeId>& schema : result.repair)
    repaired.add_list(schema);
  result.repair_preserves =
      is_dependency_preserving(repaired, input.lhs, input.rhs, attribute_count);
  return result;
}

struct DerivationTracer::State {
  State(const InternedInput& input, const DependencyIndex& closures_under)
      : schemas(input.schemas, input.attribute_count()),
        tracer(schemas, closures_under, input.attribute_count()) {}
  SchemaIndex schemas;
  StepTracer tracer;
  std::vector<AttributeId> lhs;
  std::vector<AttributeId> rhs;
};

DerivationTracer::DerivationTracer(const InternedInput& input, DependencyIndex closures_under)
    : input_(input), closures_under_(std::move(closures_under)) {}

DerivationTracer::~DerivationTracer() = default;

const Derivation& DerivationTracer::derive(std::size_t d) {
  if (!state_) {
    // Built on the first call: a report may show no derived dependency.
    state_ = std::make_unique<State>(input_, closures_under_);
  }
  State& s = *state_;
  s.lhs.assign(input_.lhs[d].begin(), input_.lhs[d].end());
  keep_distinct_sorted(s.lhs);
  s.rhs.assign(input_.rhs[d].begin(), input_.rhs[d].end());
  keep_distinct_sorted(s.rhs);
  s.rhs.erase(
      std::set_difference(s.rhs.begin(), s.rhs.end(), s.lhs.begin(), s.lhs.end(), s.rhs.begin()),
      s.rhs.end());
  derivation_.steps.clear();
  s.tracer.trace(s.lhs, s.rhs, /*to_the_end=*/false, derivation_.steps);
  return derivation_;
}

}  // namespace fdpreserve::core
