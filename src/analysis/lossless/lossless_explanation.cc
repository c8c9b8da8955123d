#include "analysis/lossless/lossless_explanation.h"

#include <algorithm>

#include "analysis/forms/key.h"
#include "analysis/preservation/preservation.h"

namespace fdpreserve::core {

namespace {

std::vector<AttributeId> all_attributes(const IdLists& schemas) {
  std::vector<AttributeId> attributes = schemas.ids;
  keep_distinct_sorted(attributes);
  return attributes;
}

}  // namespace

LosslessExplanation explain_lossless_join(const InternedInput& input,
                                          const Explanation& preservation,
                                          const DependencyIndex& index, const ChaseLimits& limits) {
  const std::size_t attribute_count = input.attribute_count();
  ClosureComputer closure(index, attribute_count);
  const std::vector<char> brought = brought_in(index, attribute_count);

  LosslessExplanation result;
  result.chase = chase(input.schemas, index, attribute_count, limits);
  if (input.schemas.size() > 0) result.key = find_key(result.chase.attributes, closure, brought);

  IdLists repaired = input.schemas;
  for (const std::vector<AttributeId>& schema : preservation.repair)
    repaired.add_list(schema);
  // Only the verdicts are wanted from here on.
  const ChaseLimits verdict_only{0, 0, limits.stop, limits.work, limits.kept_closure_ids};
  std::optional<bool> lossless = result.chase.lossless;
  bool decided = result.chase.decided;
  // Sub-schemas within R only add rows to a tableau whose chase already
  // makes a row whole: it still does.
  const bool repair_within_r =
      std::all_of(preservation.repair.begin(), preservation.repair.end(), [&](const auto& schema) {
        return std::all_of(schema.begin(), schema.end(), [&](AttributeId a) {
          return std::binary_search(result.chase.attributes.begin(), result.chase.attributes.end(),
                                    a);
        });
      });
  if (!preservation.repair.empty() && !(lossless == true && repair_within_r)) {
    const ChaseResult check = chase(repaired, index, attribute_count, verdict_only);
    lossless = check.lossless;
    decided = check.decided;
  }
  if (lossless == false || !decided) {
    // A decomposition that preserves the dependencies and has a sub-schema
    // holding a key of its attributes has a lossless join. When the budget
    // left the join open, the key is added all the same: it settles it.
    result.repair.push_back(find_key(all_attributes(repaired), closure, brought));
    repaired.add_list(result.repair.back());
    const ChaseResult check = chase(repaired, index, attribute_count, verdict_only);
    lossless = check.lossless;
    decided = check.decided;
  }
  // With no key added, the decomposition is the one the preservation
  // explanation has just tested.
  const bool preserving =
      result.repair.empty()
          ? (preservation.repair.empty() ? preservation.preserving : preservation.repair_preserves)
          : is_dependency_preserving(repaired, input.lhs, input.rhs, attribute_count);
  // No sub-schema has no join, and a check the budget left open comes after
  // a key was added: both count as lossless, the latter by the rule above.
  result.repair_holds = preserving && lossless != false;
  if (preserving && !decided) result.repair_basis = RepairBasis::theorem;
  return result;
}

}  // namespace fdpreserve::core
