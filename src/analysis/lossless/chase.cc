#include "analysis/lossless/chase.h"

#include <utility>

#include "analysis/closure/dependency_forms.h"
#include "analysis/lossless/quick_join.h"
#include "analysis/lossless/tableau.h"

namespace fdpreserve::core {

namespace {

// Once the quick tests have decided and no counterexample is owed, the chase
// still runs for its steps and tableau on a tableau of at most this many
// cells, on this share of the budget.
constexpr std::size_t kStepsCells = std::size_t{1} << 16;
constexpr std::uint64_t kStepsShare = std::uint64_t{1} << 16;

}  // namespace

ChaseResult chase(const IdLists& schemas, const DependencyIndex& index, std::size_t attribute_count,
                  const ChaseLimits& limits) {
  ChaseResult result;
  if (schemas.size() == 0) return result;
  ClosureComputer closure(index, attribute_count);
  const IdLists members = distinct_sorted(schemas);
  std::vector<AttributeId> attributes = members.ids;
  keep_distinct_sorted(attributes);
  WorkBudget budget{limits.work, 0, limits.stop};
  const QuickJoin quick =
      quick_join_test(members, attributes, closure, budget, limits.kept_closure_ids);
  const bool verdict_only = limits.max_steps == 0 && limits.max_cells == 0;
  if (quick.lossless && verdict_only) {
    result.lossless = quick.lossless;
    result.whole_row = quick.whole_row;
    result.by_quick_tests = true;
    result.attributes = std::move(attributes);
    return result;
  }
  // The chase itself gives the steps and the tableau. Once the quick tests
  // have decided, it runs on what is left of the budget only when it owes a
  // counterexample; otherwise only on a small tableau, on a share that is
  // enough for all but odd ones, and the quick answer stands when that runs
  // out.
  const std::size_t cells = members.size() * attributes.size();
  const bool counterexample = quick.lossless == false && cells <= limits.max_cells;
  if (!quick.lossless || counterexample || cells <= kStepsCells) {
    BudgetShare part(budget, !quick.lossless || counterexample ? budget.left() : kStepsShare);
    ChaseResult exact =
        chase_parts::Tableau(members, attributes, closure, attribute_count, limits, budget)
            .run(index);
    if (exact.decided) return exact;
  }
  result.attributes = std::move(attributes);
  if (!quick.lossless) {
    result.decided = false;
    result.steps_complete = false;
    return result;
  }
  result.lossless = quick.lossless;
  result.whole_row = quick.whole_row;
  result.by_quick_tests = true;
  result.steps_complete = false;
  return result;
}

}  // namespace fdpreserve::core
